// Run by hand: ./bench_fonts [runs]
// The faces derived from Noto Serif CJK JP Bold and Noto Sans CJK JP Bold
// (the bold of the factory print settings): the median time to make each and
// keep it in an empty cache folder, the median time to take it from there
// again (read and checked), and its size. Targets: making both within
// 0.30 s, both together within 45 MB, taking both again within 0.15 s.

#include "platform/Fonts.h"
#include "support/MedianTime.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QRawFont>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 7;

    double make = 0, take = 0, megabytes = 0;
    for (const char* family : {"Noto Serif CJK JP", "Noto Sans CJK JP"}) {
        QFont font(QString::fromLatin1(family));
        font.setBold(true);
        const QRawFont source = QRawFont::fromFont(font, QFontDatabase::Japanese);
        if (source.familyName() != QLatin1String(family)) {
            std::fprintf(stderr, "%s is not installed\n", family);
            return 1;
        }
        source.fontTable("CFF ");  // the source read once from disk before timing
        qsizetype size = 0;
        const double made = MedianMs(runs, [&] {
            QTemporaryDir folder;
            size = Fonts::keptDerivedFace(source, folder.path()).size();
        });
        QTemporaryDir folder;
        Fonts::keptDerivedFace(source, folder.path());
        const double taken = MedianMs(runs, [&] { Fonts::keptDerivedFace(source, folder.path()); });
        std::printf("%-18s bold: made and kept %7.1f ms, taken again %6.1f ms, %5.1f MB\n", family, made, taken,
                    size / 1e6);
        make += made;
        take += taken;
        megabytes += size / 1e6;
    }
    std::printf("both: made %.1f ms (target <= 300 ms) %s\n", make, make <= 300 ? "ok" : "TOO SLOW");
    std::printf("      %.1f MB (target <= 45 MB) %s\n", megabytes, megabytes <= 45 ? "ok" : "TOO LARGE");
    std::printf("      taken again %.1f ms (target <= 150 ms) %s\n", take, take <= 150 ? "ok" : "TOO SLOW");
    return 0;
}
