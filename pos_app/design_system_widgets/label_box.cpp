/*
 * Builds the box from a plain QWidget filled through its palette, with one StyledLabel in a
 * layout. It is returned without a parent, so the caller must place it in a layout or delete it.
 * Theme and colours are read once, at creation.
 */
#include "design_system_widgets/label_box.h"

#include <QHBoxLayout>
#include <QPalette>
#include <QWidget>

#include "design_system_widgets/styled_label.h"
#include "utils/theme/app_colors.h"
#include "utils/theme/app_theme.h"
#include "utils/theme/theme_colors.h"

namespace pos {

QWidget* labelBox(const std::string& label, int width, int textSize) {
    auto* box = new QWidget;
    box->setFixedWidth(width);
    // Without this the Window colour set below would not be painted.
    box->setAutoFillBackground(true);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, AppColors::color(AppColors::divider));
    box->setPalette(palette);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(8, 4, 8, 4);
    const TextStyle style = TextStyles::textStyles(AppTheme::current()).bodyMedium.withWeight(700).withSize(textSize);
    auto* name = new StyledLabel(QString::fromStdString(label), style);
    name->setAlignment(Qt::AlignCenter);
    name->setWordWrap(true);
    layout->addWidget(name);
    return box;
}

}  // namespace pos
