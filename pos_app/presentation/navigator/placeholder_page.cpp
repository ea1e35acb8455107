#include "presentation/navigator/placeholder_page.h"

#include <QPalette>
#include <QVBoxLayout>

#include "design_system_widgets/styled_label.h"
#include "utils/theme/app_colors.h"
#include "utils/theme/text_style.h"

namespace pos {

PlaceholderPage::PlaceholderPage(const QString& routeName, const QVariant& argument, QWidget* parent)
    : QWidget(parent), routeName_(routeName) {
    setObjectName(QStringLiteral("placeholder:") + routeName);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(AppColors::white));
    setPalette(palette);

    auto* layout = new QVBoxLayout(this);
    layout->addStretch(1);
    TextStyle title;
    title.size = 40;
    title.weight = 700;
    auto* name = new StyledLabel(routeName, title, QColor::fromRgba(AppColors::primary), this);
    name->setAlignment(Qt::AlignCenter);
    layout->addWidget(name);
    if (argument.isValid()) {
        TextStyle detail;
        detail.size = 24;
        auto* value = new StyledLabel(argument.toString(), detail, QColor::fromRgba(AppColors::label), this);
        value->setAlignment(Qt::AlignCenter);
        layout->addWidget(value);
    }
    layout->addStretch(1);
}

}  // namespace pos
