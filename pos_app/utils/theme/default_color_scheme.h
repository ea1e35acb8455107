#pragma once

#include <QColor>

namespace pos {

// The theme's 22 colours, in the order the theme lists them.
struct DefaultColorScheme {
    QColor primary, secondary, tertiary, onTertiary, error, amber, azure, orange, black, border, button, label, white,
        divider, white2, white3, labelHalf, paleGrey, sand, lightGrey, darkTeal, overlay;

    static DefaultColorScheme light();
};

}  // namespace pos
