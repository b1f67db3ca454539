#pragma once
// Display formats of number boxes and grid columns, in the notation the settings and
// window designs use:
// "#,###" (grouping, no decimals), "Standard" (grouping, two decimals),
// "###,###", "##,###,###", "####0", "#########", "#,##0.00" ...
// After the point, '0' is a place always shown and '#' a place shown only
// when the value holds a digit there: "#,##0.00##" shows 2.5 as "2.50" and
// 12.3456 as "12.3456".
// Zero shows as "0" (a blank cell would read as "no value").

#include "platform/Currency.h"

#include <QString>

namespace NumberFormat {

// The places after the point a pattern shows: `least` always, up to `most`
// where the value holds digits.
struct Places {
    int least = 0;
    int most = 0;
};
Places placesOf(const QString& pattern);
// The places a pattern shows at most.
int decimalsOf(const QString& pattern);

// The value in the pattern: rounded (halves away from zero) to the most
// places the pattern shows, trailing zeros dropped down to the least.
QString format(const Currency& value, const QString& pattern);

// The pattern with optional places up to all a Currency holds, so that a
// value shows every decimal it keeps while the pattern still decides how a
// whole value looks: "#,###" gives "#,###.####", "Standard" "#,##0.00##".
QString everyDecimal(const QString& pattern);

}  // namespace NumberFormat
