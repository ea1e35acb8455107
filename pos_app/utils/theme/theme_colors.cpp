/*
 * Gathers what the screens need from a ThemeData into flat records of copies, and derives a few
 * sizes from the window height. The records do not follow later changes to the theme or the
 * window.
 */
#include "utils/theme/theme_colors.h"

#include <stdexcept>

#include "utils/theme/app_colors.h"

namespace pos {
namespace {

// Returns a reference into the theme, not a copy; the name only serves the error text.
const TextStyle& required(const std::optional<TextStyle>& slot, const char* name) {
    if (!slot) throw std::logic_error(std::string("the theme's text theme has no ") + name);
    return *slot;
}

}  // namespace

ThemeColors ThemeColors::colors(const ThemeData& theme) {
    const AppThemeExtension& ext = theme.appExtension;
    // Filled by position. The values taken from AppColors are constants and stay the same whatever
    // theme is passed in.
    return ThemeColors{theme.colorScheme.primary,
                       theme.scaffoldBackground,
                       theme.disabledColor,
                       AppColors::color(AppColors::black),
                       ext.button,
                       ext.border,
                       AppColors::color(AppColors::white),
                       ext.label,
                       AppColors::color(AppColors::red),
                       AppColors::color(AppColors::white),
                       ext.secondary,
                       AppColors::color(AppColors::blue),
                       AppColors::color(AppColors::grey),
                       AppColors::color(AppColors::darkGrey)};
}

TextStyles TextStyles::textStyles(const ThemeData& theme) {
    const TextTheme& t = theme.textTheme;
    // Evaluated before the checks below, so it must not dereference an empty slot. The blank
    // fallback never reaches a caller, because required() then throws for the same slot.
    const TextStyle cardTitle = t.titleLarge ? t.titleLarge->withColor(theme.appExtension.label) : TextStyle{};
    return TextStyles{required(t.headlineMedium, "headline medium"), required(t.headlineSmall, "headline small"),
                      required(t.titleLarge, "title large"),         required(t.titleMedium, "title medium"),
                      required(t.titleSmall, "title small"),         required(t.bodyLarge, "body large"),
                      required(t.bodyMedium, "body medium"),         required(t.bodySmall, "body small"),
                      required(t.labelSmall, "label small"),         cardTitle};
}

DynamicSize DynamicSize::dynamicSize(double screenHeight) {
    // A height of 900 gives a dialog 960 wide and 600 high.
    return DynamicSize{QSizeF(screenHeight / 1.5 * 1.6, screenHeight / 1.5)};
}

DynamicHeight DynamicHeight::dynamicHeight(double screenHeight) {
    // A height of 900 gives a margin of 60 and a button width of 180.
    return DynamicHeight{screenHeight / 15, screenHeight / 5};
}

}  // namespace pos
