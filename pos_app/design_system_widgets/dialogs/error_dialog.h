#pragma once

#include <functional>
#include <optional>

#include "design_system_widgets/dialogs/modal_dialog.h"

class QStackedWidget;

namespace pos {

class ElidedText;

enum class ErrorDialogStatus { idle, loading };

// "ErrorDialogStatus.idle".
QString errorDialogStatusText(ErrorDialogStatus status);

// An error with a Retry button that runs the failed work again: it closes when
// the work succeeds and shows the new failure when it fails again. While the
// work runs the dialog cannot be dismissed.
class ErrorDialog : public ModalDialog {
    Q_OBJECT
public:
    // Hands the outcome of one retry to `done`: none for success, else the failure's text.
    using RetryDone = std::function<void(std::optional<QString> failure)>;
    using RetryAction = std::function<void(RetryDone done)>;

    ErrorDialog(QWidget* context, const QString& errorText, RetryAction onRetry);

    ErrorDialogStatus status() const { return status_; }
    QString errorText() const { return errorText_; }
    QWidget* actionButton() const;

    // What a press of the action button does.
    void retry();

private:
    void setStatus(ErrorDialogStatus status);
    void retryDone(std::optional<QString> failure);

    RetryAction onRetry_;
    QString errorText_;
    ErrorDialogStatus status_ = ErrorDialogStatus::idle;
    ElidedText* text_;
    QStackedWidget* action_;
};

}  // namespace pos
