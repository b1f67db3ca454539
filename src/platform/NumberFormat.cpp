#include "platform/NumberFormat.h"

namespace NumberFormat {

namespace {

bool isStandard(const QString& pattern)
{
    return pattern.compare(QStringLiteral("Standard"), Qt::CaseInsensitive) == 0;
}

}  // namespace

Places placesOf(const QString& pattern)
{
    if (isStandard(pattern)) return {2, 2};
    if (pattern.compare(QStringLiteral("Currency"), Qt::CaseInsensitive) == 0) return {0, 0};
    const int dot = pattern.indexOf('.');
    if (dot < 0) return {};
    Places p;
    for (int i = dot + 1; i < pattern.size() && (pattern[i] == '0' || pattern[i] == '#'); ++i) {
        ++p.most;
        if (pattern[i] == '0') p.least = p.most;  // a required place requires the ones before it
    }
    return p;
}

int decimalsOf(const QString& pattern)
{
    return placesOf(pattern).most;
}

QString format(const Currency& value, const QString& pattern)
{
    const bool grouping = isStandard(pattern) || pattern.contains(',');
    const Places places = placesOf(pattern);
    QString s = value.toString(places.most, grouping);
    if (places.most > places.least) {
        const qsizetype dot = s.indexOf('.');
        qsizetype end = s.size();
        while (end > dot + 1 + places.least && s[end - 1] == '0') --end;
        if (end == dot + 1) end = dot;  // no place left: no point either
        s.truncate(end);
    }
    return s;
}

QString everyDecimal(const QString& pattern)
{
    QString p = isStandard(pattern) ? QStringLiteral("#,##0.00") : pattern;
    const Places places = placesOf(p);
    if (places.most >= Currency::kDecimals) return p;
    if (places.most == 0 && !p.contains('.')) p += '.';
    return p + QString(Currency::kDecimals - places.most, '#');
}

}  // namespace NumberFormat
