#pragma once

#include <QColor>
#include <QMargins>

#include "utils/theme/text_style.h"

namespace pos {

// The six extensions that the register's own controls read from the theme.

struct AppThemeExtension {
    QColor primary, secondary, tertiary, onTertiary, error, amber, azure, orange, black, button, border;
    TextStyle text15Medium, text14Medium, text13Medium, text16Regular, text16Medium, text12Medium;
    QColor overlay, divider, white, white2, label, grey300, paleGrey, sand, lightGrey, darkTeal, white3;
};

// A border line: its colour and width; `inside` draws it within the edge.
struct BorderSide {
    QColor color;
    double width = 1;
    bool inside = false;
};

struct TextFieldThemeExtension {
    QMargins contentPadding;
    QColor primaryColor;
    QColor secondaryColor;
    double shapeRadius = 0;  // a rectangle with square corners
    TextStyle titleStyle;
    TextStyle valueStyle;
    double borderRadius = 8;
    BorderSide borderSide;
};

struct AppBarThemeExtension {
    QColor color;
};

// The decoration of a price field: padding, the suffix after the value and the outline.
struct PriceFieldDecoration {
    QMargins contentPadding;
    QString suffixText;
    TextStyle suffixStyle;
    BorderSide outline;
    double outlineRadius = 8;
};

struct PriceFieldThemeExtension {
    QMargins contentPadding;
    QColor primaryColor;
    QColor secondaryColor;
    double shapeRadius = 0;
    TextStyle titleStyle;
    TextStyle valueStyle;
    double borderRadius = 8;
    BorderSide borderSide;
    PriceFieldDecoration decoration;
};

struct DataGridThemeExt {
    QColor pagerItemColor;
    QColor pagerSelectedItemColor;
    QColor pagerItemBorderColor;
    TextStyle pagerItemTextStyle;
    double pagerItemBorderWidth = 1;
    TextStyle pagerSelectedItemTextStyle;
    QColor headerColor;
    QColor gridLineColor;
    TextStyle headerTextStyle;
};

// A filled button's look.
struct ButtonStyle {
    QMargins padding;
    TextStyle textStyle;
    QColor background;
    QColor foreground;
    double radius = 0;
    QColor edge;  // invalid: no edge line
};

struct MemberFinderThemeExtension {
    ButtonStyle filledButtonTheme;
};

}  // namespace pos
