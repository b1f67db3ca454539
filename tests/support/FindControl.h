#pragma once
// A control of a window or tab found by its objectName, the way the tests
// reach controls that their owners keep private (models bound under a name
// are found the same way):
//
//     QVERIFY(control<QPushButton>(f.quotation(), "cmd印刷実行"));
//     control<QPushButton>(f.quotation(), "cmd印刷実行")->click();
//
// A control that is not there fails the running test function with its name,
// type and the window it was looked for under. The function then goes on
// with a stand-in of that type (new, hidden, nameless, deleted with the
// window), so a renamed control fails the functions that use it, one by one,
// instead of ending the whole test executable on a null pointer. A part that
// cannot be made without the program's own objects (the quotation tab's
// header, grid and keeper) is stood in for by the part of that type the
// window holds under another name; only where there is none is nothing
// returned.

#include "platform/Database.h"
#include "platform/WorkTableModel.h"

#include <QObject>
#include <QRect>
#include <QTest>
#include <QWidget>

#include <source_location>
#include <type_traits>

namespace control_detail {

// The database of stand-in work-table models: never opened, so a stand-in
// reads and writes nothing.
inline Database& closedDatabase()
{
    static Database db;
    return db;
}

template <class T>
T* standIn(const QObject& root)
{
    auto* owner = const_cast<QObject*>(&root);
    T* made = nullptr;
    if constexpr (std::is_base_of_v<QWidget, T> && std::is_constructible_v<T, QWidget*>) {
        auto* parent = qobject_cast<QWidget*>(owner);
        made = new T(parent);
        made->hide();
        if (!parent) QObject::connect(owner, &QObject::destroyed, made, [made] { delete made; });
    } else if constexpr (std::is_same_v<T, WorkTableModel>) {
        made = new WorkTableModel(closedDatabase(), QString(), owner);
    } else if constexpr (!std::is_base_of_v<QWidget, T> && std::is_constructible_v<T, QObject*>) {
        made = new T(owner);
    } else {
        return root.findChild<T*>();
    }
    return made;
}

}  // namespace control_detail

template <class T = QObject>
T* control(const QObject& root, const QString& name,
           const std::source_location where = std::source_location::current())
{
    if (T* found = root.findChild<T*>(name)) return found;
    const QByteArray what = QStringLiteral("no control %1 of type %2 under %3")
                                .arg(name, QString::fromLatin1(T::staticMetaObject.className()), root.objectName())
                                .toUtf8();
    QTest::qFail(what.constData(), where.file_name(), int(where.line()));
    return control_detail::standIn<T>(root);
}

template <class T = QObject>
T* control(const QObject& root, const char* name,
           const std::source_location where = std::source_location::current())
{
    return control<T>(root, QString::fromUtf8(name), where);
}

// A control's place and size in the coordinates of an ancestor (its window or
// tab), wherever between the two it sits.
inline QRect placeIn(const QWidget& ancestor, const QWidget* w)
{
    return QRect(w->mapTo(&ancestor, QPoint()), w->size());
}
