#pragma once
// Rules both quotation layouts (A4 and B5) print by.

#include "platform/Currency.h"

#include <QString>
#include <optional>

namespace QuotationPrint {

// The pages of a quotation with `usedLines` lines: ⌈usedLines / linesPerPage⌉,
// and one page when there is no line (never 0, so the footer never reads "/ 0").
int PageCount(int usedLines, int linesPerPage);

// Number formats of the quantity and the unit price by the 小数 setting
// ("数量+単価", "数量", "単価", "しない"; any other text keeps the designed two
// decimals): two places or none for the usual values, and every further
// decimal a value holds (a quantity of 2.5 prints "2.5" even without
// decimals). Without decimals 0 prints nothing.
struct DetailFormats {
    QString 数量;
    QString 単価;
};
DetailFormats FormatsFor(const QString& 小数);

// An amount's designed format ("#,##0", "#,###") with room for every decimal
// the amount holds: whole amounts print as designed, an amount with decimals
// (converted data) prints them all, so that a printed line multiplies out
// and the amounts add up as printed.
QString AmountFormat(const QString& designed);

// The total of the header: "¥" and the amount ("#,###", and its decimals) on
// the first page, eleven asterisks on the later pages, so the total prints
// once; nothing when the quotation has no amount.
std::optional<QString> TotalText(const std::optional<Currency>& amount, bool firstPage);

}  // namespace QuotationPrint
