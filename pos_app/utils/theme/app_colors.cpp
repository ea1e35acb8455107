#include "utils/theme/app_colors.h"

#include <cmath>

namespace pos {

QColor AppColors::withOpacity(QRgb value, double opacity) {
    QColor color = QColor::fromRgba(value);
    color.setAlpha(static_cast<int>(std::round(255 * opacity)));  // std::round: halves away from zero
    return color;
}

}  // namespace pos
