/*
 * Fills the scheme from the AppColors constants, by position.
 */
#include "utils/theme/default_color_scheme.h"

#include "utils/theme/app_colors.h"

namespace pos {

DefaultColorScheme DefaultColorScheme::light() {
    const auto c = &AppColors::color;
    // The order must match the field declaration exactly, since all fields are QColor and a swap
    // would compile. White is passed three times, for white, white2 and white3.
    return DefaultColorScheme{
        c(AppColors::primary),   c(AppColors::secondary), c(AppColors::tertiary), c(AppColors::onTertiary),
        c(AppColors::error),     c(AppColors::amber),     c(AppColors::azure),    c(AppColors::orange),
        c(AppColors::black),     c(AppColors::border),    c(AppColors::button),   c(AppColors::label),
        c(AppColors::white),     c(AppColors::divider),   c(AppColors::white),    c(AppColors::white),
        c(AppColors::labelHalf), c(AppColors::paleGrey),  c(AppColors::sand),     c(AppColors::lightGrey),
        c(AppColors::darkTeal),  c(AppColors::overlay)};
}

}  // namespace pos
