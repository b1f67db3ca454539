#pragma once
// Text that must show whole in a given width, such as a number, whose digits
// are never cut off or elided: a text wider than its room is condensed (the
// same face and height, narrower letters) just enough to fit, as a printed
// line wider than its box is.

#include <QFont>
#include <QString>

// `font` itself when `text` fits in `width` pixels (or there is no room to
// fit it in); else `font` condensed until it fits, and made smaller only
// where the face cannot be condensed that far.
QFont FittedFont(const QFont& font, const QString& text, int width);
