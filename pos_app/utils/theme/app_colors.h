#pragma once

#include <QColor>
#include <QRgb>

namespace pos {

// The register's colour set (0xAARRGGBB).
struct AppColors {
    static constexpr QRgb primary = 0xFF4FAAAF;
    static constexpr QRgb secondary = 0xFFF9F9F9;
    static constexpr QRgb tertiary = 0xFFEABD00;
    static constexpr QRgb onTertiary = 0xFFFFCCCC;
    static constexpr QRgb error = 0xFFDC333C;
    static constexpr QRgb amber = 0xFFDCA23A;
    static constexpr QRgb azure = 0xFF018EDD;
    static constexpr QRgb orange = 0xFFFD9F48;
    static constexpr QRgb black = 0xFF000000;
    static constexpr QRgb border = 0xFF777777;
    static constexpr QRgb button = 0xFFD3D3D3;
    static constexpr QRgb label = 0xFF6D788D;
    static constexpr QRgb divider = 0xFFC4C4C4;
    static constexpr QRgb labelHalf = 0x806D788D;  // label at opacity 0.5
    static constexpr QRgb paleGrey = 0xFFF7F7F9;
    static constexpr QRgb sand = 0xFFF0C27A;
    static constexpr QRgb lightGrey = 0xFFEAEAEA;
    static constexpr QRgb darkTeal = 0xFF2E6F6F;
    static constexpr QRgb overlay = 0x4DAEAEB2;  // 0xFFAEAEB2 at opacity 0.3
    static constexpr QRgb grey300 = 0xFFE0E0E0;
    static constexpr QRgb white = 0xFFFFFFFF;

    // Named by the screens but not part of the set.
    static constexpr QRgb red = 0xFFDC333C;
    static constexpr QRgb blue = 0xFF2196F3;
    static constexpr QRgb grey = 0xFF979797;
    static constexpr QRgb darkGrey = 0xFF4C4E64;
    static constexpr QRgb blackText87 = 0xDD000000;
    static constexpr QRgb hintBlack = 0x66000000;      // black at opacity 0.4
    static constexpr QRgb disabled = 0x61000000;       // black at opacity 0.38
    static constexpr QRgb pagerSelected = 0x4D9E9E9E;  // grey 0xFF9E9E9E at opacity 0.3
    static constexpr QRgb scrollbarTrackEdge = 0xFFBDBDBD;

    static QColor color(QRgb value) { return QColor::fromRgba(value); }

    // A colour at opacity p: alpha 255 x p, halves rounded away from zero.
    static QColor withOpacity(QRgb value, double opacity);
};

}  // namespace pos
