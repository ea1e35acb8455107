#pragma once

#include <optional>

#include "design_system_widgets/styled_label.h"

namespace pos {

// A table column's title, centred in its cell, in the given style or the header
// style of the theme's data grid.
class TableHeaderContent : public StyledLabel {
    Q_OBJECT
public:
    explicit TableHeaderContent(const QString& title, std::optional<TextStyle> headerStyle = std::nullopt,
                                QWidget* parent = nullptr);
};

}  // namespace pos
