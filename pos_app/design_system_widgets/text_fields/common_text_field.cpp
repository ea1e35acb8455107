/*
 * Puts an AppTextFormField into two ready-made rows, one with a title and one with a button, and
 * adds a wrapper that can hold the focus without using up keys. Both rows take over a given
 * controller by making it their child, then hand the same pointer to the field, which does not own
 * it.
 */
#include "design_system_widgets/text_fields/common_text_field.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "design_system_widgets/styled_label.h"
#include "design_system_widgets/text_fields/app_text_form_field.h"
#include "design_system_widgets/text_fields/text_editing_controller.h"
#include "generated/s.h"
#include "utils/theme/app_theme.h"
#include "utils/theme/theme_colors.h"

namespace pos {

CommonTextField::CommonTextField(const QString& title, const QString& hint, TextEditingController* controller,
                                 QWidget* parent)
    : QWidget(parent) {
    // The controller may be deleted before the field, as both are in this widget's tree; the field
    // holds it by QPointer and checks it when it goes. Without a controller the field makes its
    // own.
    if (controller) controller->setParent(this);
    AppTextFormFieldParams params;
    params.hint = hint;
    params.controller = controller;
    params.autoValidate = true;
    field_ = new AppTextFormField(std::move(params));

    auto* label = new StyledLabel(title, TextStyles::textStyles(AppTheme::current()).titleMedium);
    label->setContentsMargins(0, 0, 4, 0);
    auto* row = new QWidget;
    // A fixed height keeps the row's size when an error appears under the box; with the bottom
    // margin of 16 it takes 100 pixels.
    row->setFixedHeight(84);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(0);
    rowLayout->addWidget(label, 3);
    rowLayout->addWidget(field_, 7);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 16);
    layout->addWidget(row);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

SearchBox::SearchBox(std::function<void(const QString&)> onChanged, std::function<void(const QString&)> onSubmitted,
                     const QString& buttonLabel, TextEditingController* controller, QWidget* parent)
    : QWidget(parent) {
    if (controller) controller->setParent(this);
    AppTextFormFieldParams params;
    params.controller = controller;
    params.hint = QString::fromStdString(S::current().search_box_hint());
    params.onChanged = std::move(onChanged);
    field_ = new AppTextFormField(std::move(params));

    auto* button = new QPushButton(buttonLabel);
    button->setProperty("buttonKind", QStringLiteral("filled"));
    connect(button, &QPushButton::clicked, this, [this, onSubmitted = std::move(onSubmitted)] {
        // Read at the click and through the field, so it also works when no controller was given.
        if (onSubmitted) onSubmitted(field_->controller()->text());
    });
    button_ = button;

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(field_, 1);
    layout->addWidget(button_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

IgnoreFocusWidget::IgnoreFocusWidget(QWidget* child, QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child) layout->addWidget(child);
}

// An ignored key event goes on to the parent widget.
void IgnoreFocusWidget::keyPressEvent(QKeyEvent* event) { event->ignore(); }
void IgnoreFocusWidget::keyReleaseEvent(QKeyEvent* event) { event->ignore(); }

}  // namespace pos
