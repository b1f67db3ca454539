#include "platform/FitText.h"

#include <QFontMetrics>
#include <algorithm>

namespace {

bool fits(const QFont& font, const QString& text, int width)
{
    return QFontMetrics(font).horizontalAdvance(text) <= width;
}

}  // namespace

QFont FittedFont(const QFont& font, const QString& text, int width)
{
    if (text.isEmpty() || width <= 0 || fits(font, text, width)) return font;
    const int needed = QFontMetrics(font).horizontalAdvance(text);
    const int unstretched = font.stretch() > 0 ? font.stretch() : int(QFont::Unstretched);
    QFont f = font;
    // From the proportion down: hinting keeps the advance from following the
    // stretch exactly.
    for (int stretch = std::clamp(unstretched * width / needed, 1, unstretched); stretch >= 1; --stretch) {
        f.setStretch(stretch);
        if (fits(f, text, width)) return f;
    }
    // A face that does not condense: smaller instead.
    f = font;
    const bool pixels = font.pixelSize() > 0;
    for (int step = 1; step < 100; ++step) {
        const double scale = 1.0 - step / 100.0;
        if (pixels)
            f.setPixelSize(std::max(1, int(font.pixelSize() * scale)));
        else
            f.setPointSizeF(std::max(1.0, font.pointSizeF() * scale));
        if (fits(f, text, width)) return f;
    }
    return f;
}
