#pragma once

#include <optional>
#include <string>

#include <QString>

#include "utils/theme/text_style.h"

namespace pos {

// One column of a grid: the key of its cells, its header title and style, and
// its width; a column without one shares the width left by the others.
struct DefaultGridColumn {
    std::string columnName;
    QString title;
    std::optional<double> width;
    std::optional<TextStyle> headerStyle;  // none: the theme's data-grid header style
};

}  // namespace pos
