/*
 * Builds the widgets that stand in for content or cover it while work runs. centredColumn() gives
 * each its layout, and spinners and labels are added to that. LoadingIndicator alone also paints
 * and handles input.
 */
#include "design_system_widgets/dialogs/placeholders.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "design_system_widgets/progress_spinner.h"
#include "design_system_widgets/styled_label.h"
#include "utils/theme/app_theme.h"
#include "utils/theme/theme_colors.h"

namespace pos {
namespace {

// The layout belongs to the owner, which must have none yet: Qt refuses a second layout on a
// widget. The expanding policy lets the widget fill the place of the content, so the column is
// centred in the whole area.
QVBoxLayout* centredColumn(QWidget* owner) {
    auto* layout = new QVBoxLayout(owner);
    layout->setAlignment(Qt::AlignCenter);
    owner->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return layout;
}

}  // namespace

AppErrorWidget::AppErrorWidget(const QString& message, QWidget* parent) : QWidget(parent) {
    auto* label = new StyledLabel(message, TextStyles::textStyles(AppTheme::current()).titleMedium);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    centredColumn(this)->addWidget(label);
}

AppLoadingWidget::AppLoadingWidget(QWidget* parent) : QWidget(parent) {
    centredColumn(this)->addWidget(new ProgressSpinner, 0, Qt::AlignCenter);
}

LoadingIndicator::LoadingIndicator(QWidget* parent) : QWidget(parent) {
    centredColumn(this)->addWidget(new ProgressSpinner(nullptr, 3), 0, Qt::AlignCenter);
}

void LoadingIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), AppTheme::current().appExtension.overlay);
}

// QWidget ignores mouse and wheel events by default, which hands them to the parent; accepting
// them stops them here.
void LoadingIndicator::mousePressEvent(QMouseEvent* event) { event->accept(); }
void LoadingIndicator::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }
void LoadingIndicator::wheelEvent(QWheelEvent* event) { event->accept(); }

CountingRecordLoadingIndicator::CountingRecordLoadingIndicator(QWidget* parent) : QWidget(parent) {
    QVBoxLayout* layout = centredColumn(this);
    layout->addWidget(new ProgressSpinner, 0, Qt::AlignCenter);
    auto* label = new StyledLabel(QString::fromLatin1(text), TextStyles::textStyles(AppTheme::current()).titleMedium);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
}

}  // namespace pos
