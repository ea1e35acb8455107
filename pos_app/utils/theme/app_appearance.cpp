/*
 * Builds the register's whole ThemeData as a plain value from the AppColors constants. Text styles
 * go through getFontStyle, which ties letter spacing to size; the named styles fix size and
 * weight, getTextTheme puts them into slots, and getThemeData spreads slots and colours over the
 * settings of the controls. The steps in getThemeData depend on each other: the colours come
 * first, then the colour scheme and text theme, then whatever reads them. No state is kept between
 * calls.
 */
#include "utils/theme/app_appearance.h"

#include "utils/theme/app_colors.h"

namespace pos {
namespace {

// Keeps the alpha byte: 0x66000000 becomes black at alpha 102, not opaque black.
QColor c(QRgb value) { return AppColors::color(value); }

// A theme style without a colour of its own.
TextStyle plain(double size, int weight) { return AppAppearance::getFontStyle(std::nullopt, size, weight); }

}  // namespace

// Each absent argument falls back by itself, so a caller may give a size and leave colour and
// weight out.
TextStyle AppAppearance::getFontStyle(std::optional<QColor> fontColor, std::optional<double> fontSize,
                                      std::optional<int> fontWeight) {
    TextStyle style;
    style.size = fontSize.value_or(12);
    style.weight = fontWeight.value_or(500);
    // Follows the size actually used: the default 12 gives 1.2, size 34 gives 3.4.
    style.letterSpacing = 0.1 * style.size;
    // An absent colour stays empty, which lets the drawing code put in its own through
    // TextStyle::colorOr.
    style.color = fontColor;
    return style;
}

// h2, subtitle2 and caption are fixed to black; the other named styles have no colour unless the
// caller gives one.
TextStyle AppAppearance::h2() { return getFontStyle(c(AppColors::black), 48, 400); }
TextStyle AppAppearance::h3(std::optional<QColor> color) { return getFontStyle(color, 34, 400); }
TextStyle AppAppearance::h4(std::optional<QColor> color) { return getFontStyle(color, 24, 400); }
TextStyle AppAppearance::h5(std::optional<QColor> color) { return getFontStyle(color, 20, 500); }
TextStyle AppAppearance::subtitle1(std::optional<QColor> color) { return getFontStyle(color, 14, 500); }
TextStyle AppAppearance::subtitle2() { return getFontStyle(c(AppColors::black), 26, 400); }
TextStyle AppAppearance::body2(std::optional<QColor> color) { return getFontStyle(color, 14, 500); }
TextStyle AppAppearance::caption() { return getFontStyle(c(AppColors::black), 12, 400); }

// Fills all twelve slots, which matters because TextStyles::textStyles throws on an empty slot it
// reads. The slot names do not rank the sizes: bodyLarge is 26 while bodyMedium is 32.
TextTheme AppAppearance::getTextTheme() {
    const QColor black = c(AppColors::black);
    TextTheme theme;
    theme.displayLarge = getFontStyle(black, 96, 300);
    theme.displayMedium = getFontStyle(black, 60, 300);
    theme.displaySmall = h2();
    theme.headlineMedium = h3(black);
    theme.headlineSmall = h4(black);
    theme.titleLarge = h5(black);
    theme.titleMedium = getFontStyle(black, 16, 400);
    theme.titleSmall = subtitle1(black);
    theme.bodyLarge = subtitle2();
    theme.bodyMedium = getFontStyle(black, 32, 400);
    theme.bodySmall = body2(black);
    theme.labelSmall = caption();
    return theme;
}

ThemeData AppAppearance::getThemeData() {
    ThemeData theme;
    theme.colors = DefaultColorScheme::light();
    // Refers to the member of the theme being built, so that member has to be filled before
    // anything below reads it.
    const DefaultColorScheme& colors = theme.colors;
    const QColor white = c(AppColors::white);
    const QColor black = c(AppColors::black);

    // Values go in by position, in the order ColorSchemeData declares its fields. All twelve are
    // QColor, so a swapped pair would still compile. The last four put azure on a white surface
    // and black on a white background.
    theme.colorScheme = ColorSchemeData{colors.primary, white,           colors.secondary,
                                        black,          colors.tertiary, colors.onTertiary,
                                        colors.error,   colors.error,    white,
                                        colors.azure,   white,           black};
    // Has to precede the data grid and member finder settings below, which dereference its slots
    // without a check.
    theme.textTheme = getTextTheme();
    theme.shrinkWrapTapTargets = true;
    // The colour must be given here: AppTheme dereferences it for both the style sheet and the
    // palette.
    theme.tooltipText = getFontStyle(black, 11, 400);
    theme.snackBarBackground = colors.primary;
    // Takes onSurface, which is azure here, so the colour scheme must already be set.
    theme.snackBarText = theme.colorScheme.onSurface;
    theme.dividerColor = colors.divider;
    theme.dividerSpace = 0;
    theme.dividerThickness = 0.5;
    theme.dialogBackground = white;
    theme.dialogRadius = 12;
    theme.dialogTitle = h5(white);
    theme.listTileTitle = subtitle1(black);
    theme.datePicker = DatePickerThemeData{colors.primary, 8, colors.primary, colors.secondary};

    InputDecorationThemeData& input = theme.inputDecoration;
    input.labelStyle = getFontStyle(black, 12, 500);
    input.helperStyle = getFontStyle(black, 12, 500);
    // Needs a colour as well, since AppTheme::apply dereferences it for the placeholder text.
    input.hintStyle = subtitle1(c(AppColors::hintBlack));
    input.errorStyle = getFontStyle(colors.error, 12, 500);
    input.contentPadding = QMargins(16, 16, 16, 16);
    input.radius = 0;
    input.border = colors.button;
    input.errorBorder = colors.error;

    // The radius of 4 is half the thickness of 8, which makes the thumb's ends fully round.
    theme.scrollbar =
        ScrollbarThemeData{8, 4, c(AppColors::blue), c(AppColors::grey300), c(AppColors::scrollbarTrackEdge), 48, true};

    // QMargins takes left, top, right, bottom: 45 at the sides, 28 above and below. The text style
    // may not be left empty, because AppTheme::apply dereferences it for the push button font.
    theme.raisedButton = ButtonThemeData{
        colors.tertiary, colors.primary, black, QMargins(45, 28, 45, 28), 0, QColor(), 0, plain(16, 500)};
    theme.outlinedButton = ButtonThemeData{QColor(), QColor(), black, QMargins(), 8, colors.button, 30, plain(16, 500)};
    // The background has alpha 0x80, so whatever lies behind the button shows through by about
    // half.
    theme.filledButton =
        ButtonThemeData{colors.labelHalf, QColor(), white, QMargins(45, 28, 45, 28), 8, QColor(), 0, std::nullopt};
    theme.hoverColor = colors.onTertiary;
    theme.scaffoldBackground = white;
    theme.disabledColor = c(AppColors::disabled);
    theme.appBarBackground = colors.primary;
    theme.appBarForeground = white;
    theme.appBarTitle = h4();

    // Filled by position as well: neighbouring colours or text styles can change places without a
    // compile error, so check a new value against the declared order.
    theme.appExtension = AppThemeExtension{colors.primary, colors.secondary, colors.tertiary,       colors.onTertiary,
                                           colors.error,   colors.amber,     colors.azure,          colors.orange,
                                           colors.black,   colors.button,    colors.border,         plain(15, 500),
                                           plain(14, 500), plain(13, 500),   plain(16, 400),        plain(16, 500),
                                           plain(12, 500), colors.overlay,   colors.divider,        white,
                                           white,          colors.label,     c(AppColors::grey300), colors.paleGrey,
                                           colors.sand,    colors.lightGrey, colors.darkTeal,       white};

    theme.textFieldExtension = TextFieldThemeExtension{QMargins(12, 42, 12, 42),
                                                       colors.primary,
                                                       black,
                                                       0,
                                                       h5(black),
                                                       h3(black),
                                                       8,
                                                       BorderSide{colors.primary, 2, false}};
    theme.appBarExtension = AppBarThemeExtension{colors.label};
    theme.priceFieldExtension =
        PriceFieldThemeExtension{QMargins(),
                                 colors.primary,
                                 colors.primary,
                                 0,
                                 h3(colors.primary),
                                 h4(colors.primary),
                                 8,
                                 BorderSide{black, 2, true},
                                 PriceFieldDecoration{QMargins(12, 42, 12, 42), QStringLiteral("¥"), h4(),
                                                      BorderSide{colors.primary, 2, false}, 8}};
    // The slot is certain to be set, as getTextTheme fills it from caption(): size 12, weight 400,
    // black.
    const TextStyle labelSmall = *theme.textTheme.labelSmall;
    theme.dataGridExtension = DataGridThemeExt{white,
                                               c(AppColors::pagerSelected),
                                               c(AppColors::pagerSelected),
                                               labelSmall,
                                               1,
                                               labelSmall,
                                               colors.primary,
                                               colors.divider,
                                               body2(white)};
    // titleLarge was filled from h5(black), so dereferencing it holds and gives size 20, weight
    // 500.
    theme.memberFinderExtension = MemberFinderThemeExtension{
        ButtonStyle{QMargins(), *theme.textTheme.titleLarge, white, c(AppColors::blackText87), 12, colors.labelHalf}};
    return theme;
}

}  // namespace pos
