#pragma once
// A row of a link file's table (LinkFile.h): held whole (LinkRow), or the
// row a read stands on, read column by column as it is asked for
// (LinkCursor).

#include "platform/ColumnValue.h"
#include "platform/StoredValue.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>

// A row of a link table: its values by column name.
class LinkRow {
public:
    // True when the table has the column (a Null value still counts).
    bool has(const QString& column) const;
    // The value of the column; a null QVariant for Null and for a column the
    // table lacks (has() tells them apart).
    QVariant value(const QString& column) const;
    QVariant value(qsizetype index) const { return index >= 0 && index < values_.size() ? values_[index] : QVariant(); }
    const QVariantList& values() const { return values_; }
    const QStringList& columns() const;

private:
    friend class LinkCursor;
    friend class HeldCursor;
    struct Header {
        QStringList columns;
        // The first column of the name, without regard to case; -1 for none.
        qsizetype indexOf(const QString& name) const;
    };
    std::shared_ptr<const Header> header_;
    QVariantList values_;
};

// The row a read of LinkFile::forEachRow stands on, read column by column
// as they are asked for. It is good only while `row` runs: the read moves on
// when `row` returns. What it gives (values, stored values) is a copy,
// good after that.
class LinkCursor {
public:
    virtual ~LinkCursor() = default;
    LinkCursor(const LinkCursor&) = delete;
    LinkCursor& operator=(const LinkCursor&) = delete;

    // The table's columns in the file's order.
    const QStringList& columns() const { return header_->columns; }

    // The value of column i as rows() gives it. Nothing when it does not fit
    // its column's kind: the read then fails with BadValue naming it, once
    // `row` returns (unless such values are read as stored: setBadValues).
    virtual std::optional<QVariant> value(qsizetype i) = 0;
    // The whole row, every value as value() gives it; nothing (the read
    // fails as above) when one does not fit.
    virtual std::optional<LinkRow> row();

    enum class Stored {
        Fits,
        Refused,     // the value does not fit `kind`: out is left as it was
        Unreadable,  // value(i) gives nothing: the read fails as above
    };
    // The value of column i in the form a column of `kind` stores it,
    // ColumnValue::stored(value(i), kind), into `out`.
    virtual Stored stored(qsizetype i, ColumnKind kind, StoredValue& out);

protected:
    explicit LinkCursor(const QStringList& columns);
    explicit LinkCursor(std::shared_ptr<const LinkRow::Header> header) : header_(std::move(header)) {}
    // True when the row is held in memory, its values read already (a table
    // read whole, or through a temporary file); false when the values are
    // read from the file's own row as they are asked for. For the tests
    // (tests/support/LinkCursorProbe.h), which check which way a read went.
    virtual bool held() const = 0;
    std::shared_ptr<const LinkRow::Header> header_;

    // A value that does not fit its column's kind is given as the file
    // stores it (LinkFile::BadValues::AsStored), not as a failure.
    bool badValuesAsStored() const { return badValuesAsStored_; }

private:
    friend class LinkFile;
    friend struct LinkCursorProbe;
    bool badValuesAsStored_ = false;
};
