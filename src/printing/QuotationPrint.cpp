#include "printing/QuotationPrint.h"

#include "platform/NumberFormat.h"
#include "printing/Report.h"

namespace QuotationPrint {

int PageCount(int usedLines, int linesPerPage)
{
    if (usedLines <= 0 || linesPerPage <= 0) return 1;
    return (usedLines + linesPerPage - 1) / linesPerPage;
}

DetailFormats FormatsFor(const QString& 小数)
{
    // The setting decides how whole values and the usual places print; every
    // decimal a value holds beyond them prints too.
    const QString two = NumberFormat::everyDecimal(QStringLiteral("#,##0.00"));
    const QString none = NumberFormat::everyDecimal(QStringLiteral("#,###"));
    if (小数 == QStringLiteral("数量+単価")) return {two, two};
    if (小数 == QStringLiteral("数量")) return {two, none};
    if (小数 == QStringLiteral("単価")) return {none, two};
    if (小数 == QStringLiteral("しない")) return {none, none};
    return {two, two};
}

QString AmountFormat(const QString& designed)
{
    return NumberFormat::everyDecimal(designed);
}

std::optional<QString> TotalText(const std::optional<Currency>& amount, bool firstPage)
{
    if (!amount) return std::nullopt;
    // U+00A5: the yen sign itself; a backslash prints as a backslash here.
    if (firstPage) return QStringLiteral("\u00A5") + ReportFormat::number(*amount, AmountFormat(QStringLiteral("#,###")));
    return QStringLiteral("***********");
}

}  // namespace QuotationPrint
