/*
 * Lays out a label, a value and an optional unit side by side at one height, and turns a form
 * field into one that touch and focus cannot reach, which leaves its text to be set from code.
 */
#include "presentation/pages/check_out/cart/product_dialog_rows.h"

#include <algorithm>

#include <QHBoxLayout>

#include "design_system_widgets/label_box.h"
#include "design_system_widgets/styled_label.h"
#include "design_system_widgets/text_fields/app_text_form_field.h"
#include "utils/theme/app_colors.h"
#include "utils/theme/app_theme.h"
#include "utils/theme/theme_colors.h"

namespace pos::product_dialog_rows {

QWidget* row(const std::string& label, QWidget* value, int labelWidth, const std::string& unit) {
    auto* line = new QWidget;
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    // The size hint is read once, so the value needs its content before this call; nothing adjusts
    // the label if it grows later.
    const int height = std::max(48, value->sizeHint().height());
    // The last argument follows the width within 12 to 20: 144 gives 16, while 90 gives 10 and is
    // raised to 12.
    QWidget* name = labelBox(label, labelWidth, std::clamp(labelWidth / 9, 12, 20));
    name->setFixedHeight(height);
    layout->addWidget(name, 0, Qt::AlignTop);
    layout->addWidget(value, 1, Qt::AlignTop);
    if (!unit.empty()) {
        auto* after =
            new StyledLabel(QString::fromStdString(unit),
                            TextStyles::textStyles(AppTheme::current()).bodyMedium.withWeight(700).withSize(20));
        after->setFixedHeight(height);
        after->setAlignment(Qt::AlignCenter);
        layout->addWidget(after, 0, Qt::AlignTop);
    }
    return line;
}

void keypadOnly(AppTextFormField* field) {
    field->editor()->setAttribute(Qt::WA_TransparentForMouseEvents);
    field->editor()->setFocusPolicy(Qt::NoFocus);
}

}  // namespace pos::product_dialog_rows
