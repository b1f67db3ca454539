#include "linkfile/LinkCursor.h"

qsizetype LinkRow::Header::indexOf(const QString& name) const
{
    for (qsizetype i = 0; i < columns.size(); ++i)
        if (columns[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

bool LinkRow::has(const QString& column) const
{
    return header_ && header_->indexOf(column) >= 0;
}

QVariant LinkRow::value(const QString& column) const
{
    return header_ ? value(header_->indexOf(column)) : QVariant();
}

const QStringList& LinkRow::columns() const
{
    static const QStringList none;
    return header_ ? header_->columns : none;
}

LinkCursor::LinkCursor(const QStringList& columns) : header_(std::make_shared<LinkRow::Header>(LinkRow::Header{columns}))
{
}

std::optional<LinkRow> LinkCursor::row()
{
    LinkRow out;
    out.header_ = header_;
    out.values_.reserve(header_->columns.size());
    for (qsizetype i = 0; i < header_->columns.size(); ++i) {
        auto v = value(i);
        if (!v) return std::nullopt;
        out.values_.append(std::move(*v));
    }
    return out;
}

LinkCursor::Stored LinkCursor::stored(qsizetype i, ColumnKind kind, StoredValue& out)
{
    const auto v = value(i);
    if (!v) return Stored::Unreadable;
    const auto s = ColumnValue::stored(*v, kind);
    if (!s) return Stored::Refused;
    out.set(*s);
    return Stored::Fits;
}
