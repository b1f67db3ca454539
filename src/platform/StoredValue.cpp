#include "platform/StoredValue.h"

#include "platform/Database.h"

bool StoredValue::isEmpty() const
{
    switch (type_) {
    case Type::Null: return true;
    case Type::Integer: return false;
    case Type::Text: return text_.isEmpty();
    case Type::Utf8: return utf8_.isEmpty();
    }
    return false;
}

void StoredValue::set(const QVariant& v)
{
    if (dbv::isNull(v)) return setNull();
    if (dbv::isIntegral(v)) return setInteger(v.toLongLong());
    setText(v.toString());
}

QString StoredValue::toString() const
{
    switch (type_) {
    case Type::Null: return QString();
    case Type::Integer: return QString::number(integer_);
    case Type::Text: return text_;
    case Type::Utf8: return QString::fromUtf8(utf8_);
    }
    return QString();
}
