#pragma once

#include <optional>

#include <QColor>

#include "utils/theme/text_style.h"
#include "utils/theme/theme_data.h"

namespace pos {

// Builds the register's one theme and its text styles.
class AppAppearance {
public:
    // "MSGOTHIC", size 12 and weight 500 unless given, letter spacing 0.1 x size.
    static TextStyle getFontStyle(std::optional<QColor> fontColor = std::nullopt,
                                  std::optional<double> fontSize = std::nullopt,
                                  std::optional<int> fontWeight = std::nullopt);

    static TextStyle h2();
    static TextStyle h3(std::optional<QColor> color = std::nullopt);
    static TextStyle h4(std::optional<QColor> color = std::nullopt);
    static TextStyle h5(std::optional<QColor> color = std::nullopt);
    static TextStyle subtitle1(std::optional<QColor> color = std::nullopt);
    static TextStyle subtitle2();
    static TextStyle body2(std::optional<QColor> color = std::nullopt);
    static TextStyle caption();

    static TextTheme getTextTheme();
    static ThemeData getThemeData();
};

}  // namespace pos
