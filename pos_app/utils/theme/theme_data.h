/*
 * Plain value types that hold the complete theme, without logic of their own. AppAppearance fills
 * them, mostly by position, and AppTheme and the screens' records read them. Reordering fields
 * therefore changes meaning at the places that fill them, often without a compile error.
 */
#pragma once

#include <optional>

#include <QColor>
#include <QMargins>

#include "utils/theme/default_color_scheme.h"
#include "utils/theme/text_style.h"
#include "utils/theme/theme_extensions.h"

namespace pos {

// AppTheme::apply uses onBackground for window and input text, and onPrimary for text on the
// primary-coloured selection.
struct ColorSchemeData {
    QColor primary, onPrimary, secondary, onSecondary, tertiary, onTertiary, error, onError, surface, onSurface,
        background, onBackground;
};

// The text theme; a slot the theme does not set is left empty.
struct TextTheme {
    // Test a slot before dereferencing it, unless the theme is known to fill it.
    std::optional<TextStyle> displayLarge, displayMedium, displaySmall, headlineMedium, headlineSmall, titleLarge,
        titleMedium, titleSmall, bodyLarge, bodyMedium, bodySmall, labelSmall;
};

// A default-constructed QColor is invalid, so a button left at its defaults has no background or
// edge.
struct ButtonThemeData {
    QColor background;          // invalid: none
    QColor disabledBackground;  // invalid: none
    QColor foreground;
    QMargins padding;
    double radius = 0;
    QColor edge;  // invalid: none
    double elevation = 0;
    // Empty means no style of its own. The raised button needs one, as AppTheme::apply
    // dereferences it.
    std::optional<TextStyle> textStyle;
};

struct InputDecorationThemeData {
    // hintStyle must carry a colour for the palette's placeholder text.
    TextStyle labelStyle, helperStyle, hintStyle, errorStyle;
    QMargins contentPadding;
    double radius = 0;
    QColor border;       // normal, enabled, disabled and focused
    QColor errorBorder;  // error and focused error
};

struct ScrollbarThemeData {
    double thickness = 8;
    double radius = 4;
    QColor thumb, track, trackEdge;
    // Keeps the thumb large enough to grab when the content is very long.
    double minThumbLength = 48;
    bool draggable = true;
};

struct DatePickerThemeData {
    QColor accent;  // tint, headers, today, years
    double radius = 8;
    QColor rangeHelpText;
    QColor rangeSelection;
};

struct ThemeData {
    DefaultColorScheme colors;
    ColorSchemeData colorScheme;
    TextTheme textTheme;
    bool shrinkWrapTapTargets = true;
    // Must have a colour; AppTheme reads it unchecked.
    TextStyle tooltipText;
    QColor snackBarBackground, snackBarText;
    QColor dividerColor;
    double dividerSpace = 0;
    double dividerThickness = 0.5;
    QColor dialogBackground;
    double dialogRadius = 12;
    TextStyle dialogTitle;
    TextStyle listTileTitle;
    DatePickerThemeData datePicker;
    InputDecorationThemeData inputDecoration;
    ScrollbarThemeData scrollbar;
    ButtonThemeData raisedButton, outlinedButton, filledButton;
    QColor hoverColor;
    QColor scaffoldBackground;
    QColor disabledColor;
    QColor appBarBackground, appBarForeground;
    TextStyle appBarTitle;

    AppThemeExtension appExtension;
    TextFieldThemeExtension textFieldExtension;
    AppBarThemeExtension appBarExtension;
    PriceFieldThemeExtension priceFieldExtension;
    DataGridThemeExt dataGridExtension;
    MemberFinderThemeExtension memberFinderExtension;
};

}  // namespace pos
