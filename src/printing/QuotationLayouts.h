#pragma once
// The two quotation layouts by the code of their print settings: "MB5" the
// B5 layout (rpt見積書B5), any other the A4 one (Rpt見積書A401). The one place
// that knows both, for the print road and the print-settings windows.

#include "printing/QuotationReport.h"

#include <memory>

// A new report of the layout of `layoutCode` over the print data and settings.
std::unique_ptr<QuotationReport> MakeQuotationReport(const QString& layoutCode, PrnData見積書 data,
                                                     PrintSettingsEntry printSettings, SettingsRecord settings);

// LM and TM as a print of the layout of `layoutCode` ("MB5" the B5 layout, any
// other the A4 one) takes them with these settings: as they are given, or,
// where one would push the print off the paper or leave the page no room for
// a row (Report), the whole value nearest to it that the print is held to.
struct PrintedMarginOffsets {
    int LM = 0;
    int TM = 0;
};
PrintedMarginOffsets PrintedMargins(const QString& layoutCode, const PrintSettingsEntry& printSettings,
                                    const SettingsRecord& settings);
