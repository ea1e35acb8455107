#pragma once

#include <QColor>
#include <QSizeF>

#include "utils/theme/text_style.h"
#include "utils/theme/theme_data.h"

namespace pos {

// The colours the screens read from the theme, in one record.
struct ThemeColors {
    QColor primaryColor, scaffoldBackgroundColor, disabledColor, black, button, border, white, label, red, white2,
        secondary, blue, grey, darkGrey;

    static ThemeColors colors(const ThemeData& theme);
};

// The text styles the screens read from the theme's text theme. Every slot read
// here must be set (std::logic_error otherwise).
struct TextStyles {
    TextStyle headlineMedium, headlineSmall, titleLarge, titleMedium, titleSmall, bodyLarge, bodyMedium, bodySmall,
        labelSmall, cardTitle;

    static TextStyles textStyles(const ThemeData& theme);
};

// Sizes relative to the height of the window the screen is shown in.
struct DynamicSize {
    QSizeF checkOutDialog;  // width h / 1.5 x 1.6, height h / 1.5

    static DynamicSize dynamicSize(double screenHeight);
};

struct DynamicHeight {
    double flyerMarginTop = 0;    // h / 15
    double flyerButtonWidth = 0;  // h / 5

    static DynamicHeight dynamicHeight(double screenHeight);
};

}  // namespace pos
