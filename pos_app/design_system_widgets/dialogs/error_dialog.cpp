/*
 * Shows a failure and runs a caller's retry action from a button. A press goes through retry(),
 * which switches to loading and queues the action; its outcome comes back through retryDone(),
 * which ends the dialog or shows the new text. setStatus() keeps the status, the busy flag and the
 * visible page of the stack in step. The outcome may arrive much later, even after the dialog is
 * gone.
 */
#include "design_system_widgets/dialogs/error_dialog.h"

#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "design_system_widgets/dialogs/dialog_header_widget.h"
#include "design_system_widgets/elided_text.h"
#include "design_system_widgets/progress_spinner.h"
#include "generated/s.h"
#include "utils/theme/app_theme.h"
#include "utils/theme/theme_colors.h"

namespace pos {

QString errorDialogStatusText(ErrorDialogStatus status) {
    return status == ErrorDialogStatus::idle ? QStringLiteral("ErrorDialogStatus.idle")
                                             : QStringLiteral("ErrorDialogStatus.loading");
}

ErrorDialog::ErrorDialog(QWidget* context, const QString& errorText, RetryAction onRetry)
    : ModalDialog(context), onRetry_(std::move(onRetry)), errorText_(errorText) {
    const S& s = S::current();
    const TextStyles styles = TextStyles::textStyles(AppTheme::current());

    text_ = new ElidedText(errorText_, styles.titleMedium, 3, Qt::AlignLeft | Qt::AlignTop);

    auto* retryButton = new QPushButton(QString::fromStdString(s.retry()));
    retryButton->setStyleSheet(QStringLiteral("QPushButton { padding: 0px; }"));
    retryButton->setFont(AppTheme::current().raisedButton.textStyle->font());
    retryButton->setAutoDefault(true);  // Enter retries, as in a dialog window of the platform
    connect(retryButton, &QPushButton::clicked, this, &ErrorDialog::retry);
    auto* spinner = new ProgressSpinner;
    // Page 0 is the button and page 1 the spinner; setStatus() picks them by index, so the order
    // counts. The fixed size keeps the layout still when they swap.
    action_ = new QStackedWidget;
    action_->addWidget(retryButton);
    action_->addWidget(spinner);
    action_->setFixedSize(100, 50);

    auto* body = new QWidget;
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(24, 16, 24, 16);
    bodyLayout->addWidget(text_);
    bodyLayout->addStretch();
    bodyLayout->addWidget(action_, 0, Qt::AlignRight);

    QVBoxLayout* layout = panelLayout();
    layout->addWidget(new DialogHeaderWidget(QString::fromStdString(s.error()), false));
    layout->addWidget(body, 1);
    panel()->setCornerRadius(24);  // as round as the header's top corners
    const QSize host = hostSize();
    // Integer division: a host of 1624 by 824 gives a panel of 812 by 274.
    panel()->setFixedSize(host.width() / 2, host.height() / 3);
}

QWidget* ErrorDialog::actionButton() const { return action_; }

void ErrorDialog::retry() {
    // A second press while loading is dropped, so a running action is not started again.
    if (status_ == ErrorDialogStatus::loading) return;
    setStatus(ErrorDialogStatus::loading);
    // The work starts once the spinner has been drawn; a dialog closed meanwhile hears nothing.
    QPointer<ErrorDialog> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self) return;
        // Without an action the retry counts as a success and the dialog closes.
        if (!self->onRetry_) {
            self->retryDone(std::nullopt);
            return;
        }
        // The callback holds its own QPointer, which turns null when the dialog is deleted.
        self->onRetry_([self](std::optional<QString> failure) {
            if (self) self->retryDone(std::move(failure));
        });
    });
}

void ErrorDialog::retryDone(std::optional<QString> failure) {
    // On success status_ stays loading, so a later retry() does nothing.
    if (!failure) {
        setBusy(false);
        finish(std::nullopt);
        return;
    }
    errorText_ = *failure;
    text_->setText(errorText_);
    setStatus(ErrorDialogStatus::idle);
}

void ErrorDialog::setStatus(ErrorDialogStatus status) {
    status_ = status;
    setBusy(status == ErrorDialogStatus::loading);
    action_->setCurrentIndex(status == ErrorDialogStatus::loading ? 1 : 0);
}

}  // namespace pos
