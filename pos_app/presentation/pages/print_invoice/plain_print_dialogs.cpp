#include "presentation/pages/print_invoice/plain_print_dialogs.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "design_system_widgets/dialogs/base_dialog.h"
#include "generated/s.h"

namespace pos {
namespace {

constexpr qreal kErrorPadding = 100;

// A wait dialog that neither Escape nor the window's close button removes.
class WaitDialog final : public QDialog {
public:
    WaitDialog(QWidget* parent, const QString& text) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint) {
        setObjectName(QStringLiteral("printWaitDialog"));
        setModal(true);
        auto* column = new QVBoxLayout(this);
        auto* spinner = new QProgressBar(this);
        spinner->setRange(0, 0);  // busy: no amount, only motion
        spinner->setTextVisible(false);
        column->addWidget(spinner);
        column->addSpacing(16);
        auto* label = new QLabel(text, this);
        label->setObjectName(QStringLiteral("printWaitText"));
        column->addWidget(label);
    }

    void reject() override {}

protected:
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

// The wait and error dialogs are windows of their own; once one has gone the
// register's window takes the keys back (no window manager does that on a
// register's display), unless another dialog holds them. Asked every time:
// Qt's idea of the active window can lag behind the display's, and a window
// it still thinks active may hold no keys at all.
void giveBackKeys(QWidget* context) {
    QWidget* window = context ? context->window() : nullptr;
    if (!window || !window->isVisible() || QApplication::activeModalWidget()) return;
    window->activateWindow();
}

}  // namespace

std::string PlainPrintDialogs::serverMessage() {
    return S::current().print_invoice_fail() + "\n" + S::current().err_com_007();
}

void PlainPrintDialogs::showDialogLoading(QWidget* context, bool isPrinting) {
    hideDialog(context);
    const S& s = S::current();
    auto* dialog =
        new WaitDialog(context, QString::fromStdString(isPrinting ? s.printing_invoice() : s.getting_data()));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    waits_[context] = dialog;
    dialog->open();
}

void PlainPrintDialogs::hideDialog(QWidget* context) {
    const auto it = waits_.find(context);
    if (it == waits_.end()) return;
    if (QDialog* dialog = it->second) {
        dialog->hide();
        dialog->deleteLater();
    }
    waits_.erase(it);
    giveBackKeys(context);
}

void PlainPrintDialogs::showErrorDialog(QWidget* context, bool isServer, const std::string& message) {
    // The design system's notification over the window, its barrier and panel,
    // titled "Error"; Close or a tap outside it closes it.
    auto* dialog = new BaseDialog(context, QString::fromStdString(isServer ? serverMessage() : message), kErrorPadding,
                                  std::nullopt, QString::fromStdString(S::current().error()));
    dialog->setObjectName(QStringLiteral("printErrorDialog"));
    dialog->openWith();
}

}  // namespace pos
