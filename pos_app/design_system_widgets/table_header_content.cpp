/*
 * Settles a column title's style when it is built: the given one, or else the current theme's grid
 * header style.
 */
#include "design_system_widgets/table_header_content.h"

#include "utils/theme/app_theme.h"

namespace pos {

TableHeaderContent::TableHeaderContent(const QString& title, std::optional<TextStyle> headerStyle, QWidget* parent)
    : StyledLabel(title, headerStyle.value_or(AppTheme::current().dataGridExtension.headerTextStyle), Qt::black,
                  parent) {
    setAlignment(Qt::AlignCenter);
}

}  // namespace pos
