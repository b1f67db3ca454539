#pragma once
// A value in the form the program's files store it, held for a statement to
// bind without a QVariant: Null, a whole number (money in ten-thousandths,
// yes/no 0/1) or a text. Reads and writes of many rows (the data
// conversion) fill one per field for every row.
//
// A text is held as a QString, or as UTF-8 bytes of its own when a reader
// has it so (an SQLite file's text, copied as SQLite holds it): bound as
// they are, they cost no conversion to UTF-16 and back (with every text a
// QString, bench_conversion --sqlite 10000 converted in 1.08 s against
// 0.85 s, 3.2 times SQLite alone against 2.5, target 3).

#include <QByteArray>
#include <QString>
#include <QVariant>

class StoredValue {
public:
    enum class Type : quint8 { Null, Integer, Text, Utf8 };

    Type type() const { return type_; }
    bool isNull() const { return type_ == Type::Null; }
    // Null or an empty text.
    bool isEmpty() const;

    void setNull() { type_ = Type::Null; }
    void setInteger(qint64 n) { type_ = Type::Integer, integer_ = n; }
    void setText(QString s) { type_ = Type::Text, text_ = std::move(s); }
    // A text as valid UTF-8.
    void setUtf8(QByteArray utf8) { type_ = Type::Utf8, utf8_ = std::move(utf8); }
    // A value in the stored form (ColumnValue::stored): Null, a whole number
    // or a text.
    void set(const QVariant& v);

    qint64 integer() const { return integer_; }
    const QString& text() const { return text_; }
    const QByteArray& utf8() const { return utf8_; }

    // As a QVariant would give it.
    QString toString() const;
    // The number of a whole-number field (those hold Integer or Null).
    qint64 toLongLong() const { return type_ == Type::Integer ? integer_ : toString().toLongLong(); }

private:
    Type type_ = Type::Null;
    qint64 integer_ = 0;
    QString text_;
    QByteArray utf8_;
};
