/*
 * Builds the message box for a failed start-up and opens it without blocking, so the caller gets
 * it back while it is still on screen.
 */
#include "shell/startup_failure_dialog.h"

#include <QAbstractButton>
#include <QMessageBox>

#include "generated/s.h"

namespace pos {

QMessageBox* openStartupFailure(const StartupFailure& failure, std::function<void()> closed) {
    const S& s = S::current();
    auto* box = new QMessageBox(QMessageBox::Critical, QStringLiteral("TOVIX"),
                                QString::fromStdString(s.startup_failed_title()), QMessageBox::Close);
    box->setInformativeText(QString::fromStdString(failure.what()));
    box->setTextInteractionFlags(Qt::TextSelectableByMouse);
    box->button(QMessageBox::Close)->setText(QString::fromStdString(s.dialog_close()));
    // Wide enough that paths and setting names stay on one line where they can.
    box->setStyleSheet(QStringLiteral("QLabel#qt_msgbox_informativelabel { min-width: 640px; }"));
    // The box has no parent, so closing is what frees it; the returned pointer dangles afterwards.
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Sent for the button and for Escape alike; an empty function is skipped.
    QObject::connect(box, &QMessageBox::finished, box, [closed = std::move(closed)](int) {
        if (closed) closed();
    });
    box->open();
    return box;
}

}  // namespace pos
