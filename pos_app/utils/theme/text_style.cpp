/*
 * Converts a style to a QFont and makes changed copies, leaving the original untouched.
 */
#include "utils/theme/text_style.h"

#include <algorithm>
#include <cmath>

namespace pos {

QFont TextStyle::font() const {
    QFont font(family);
    // QFont takes whole pixels above zero: 12.5 rounds to 13, and 0.3 would round to 0 and is
    // raised to 1.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(size))));
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

TextStyle TextStyle::withColor(const QColor& value) const {
    TextStyle copy = *this;
    copy.color = value;
    return copy;
}

TextStyle TextStyle::withSize(double value) const {
    TextStyle copy = *this;
    copy.size = value;
    return copy;
}

TextStyle TextStyle::withWeight(int value) const {
    TextStyle copy = *this;
    copy.weight = value;
    return copy;
}

}  // namespace pos
