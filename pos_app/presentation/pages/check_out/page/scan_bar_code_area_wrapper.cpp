/*
 * Links the scanner, the sale and the notices about negotiated prices. Scanned codes go straight
 * to the cubit, and its published states come back through `react`. A member change makes `react`
 * request the prices; a state carrying `strategyItems` makes it start a chain of notices. Requests
 * and clearing can publish again from inside `react`, so it records and copies what it needs
 * first.
 */
#include "presentation/pages/check_out/page/scan_bar_code_area_wrapper.h"

#include <QVBoxLayout>

#include "application/sale/check_out_cubit.h"
#include "design_system_widgets/dialogs/base_dialog.h"
#include "design_system_widgets/scan_area/scan_area_widget.h"
#include "domain/utils/currency.h"
#include "generated/s.h"
#include "platform/debug_log.h"

namespace pos {
namespace {

// Gives one text per row, in cart order. A missing product, name or negotiated price becomes an
// empty string, so the row still gets its notice.
QStringList noticesOf(const Cart& rows) {
    QStringList notices;
    for (const CartItem& row : rows) {
        const auto& product = row->product();
        const std::string name = product ? product->name25RM.value_or("") : std::string();
        const StrategyProductDto* negotiated = row->strategyProduct();
        const std::string price = negotiated ? FormatMoneyInt::formatMoney(negotiated->newPrice()) : std::string();
        notices << QString::fromStdString(S::current().strategy_product_noti(name, price));
    }
    return notices;
}

}  // namespace

// The count starts at the sale's current value, so a member set before this view existed is not
// taken for a change. Listening starts last, when `scanArea_` is there for the notices to return
// to.
ScanBarCodeAreaWrapper::ScanBarCodeAreaWrapper(CheckOutCubit& checkOut, QWidget* child, QWidget* parent)
    : QWidget(parent), checkOut_(checkOut), seenCustomerChanges_(checkOut.state().customerChanges) {
    setObjectName(QStringLiteral("ScanBarCodeAreaWrapper"));
    scanArea_ =
        new ScanAreaWidget([this](const QString& code) { checkOut_.handleScannedBarcode(code.toStdString()); }, child);
    scanArea_->refuseScansOverDialogs([this](const QString&) { refuse(); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scanArea_);
    listening_ = checkOut_.listen([this](const CheckOutState& state) { react(state); });
}

// Listening stops first, so no state can open a notice during teardown. The empty result never
// equals a notice's index, so ending one does not open the next.
ScanBarCodeAreaWrapper::~ScanBarCodeAreaWrapper() {
    listening_.cancel();
    if (notice_ && !notice_->hasEnded()) notice_->finish(std::nullopt);
    if (refusal_ && !refusal_->hasEnded()) refusal_->finish(std::nullopt);
}

BaseDialog* ScanBarCodeAreaWrapper::notice() const { return notice_; }
BaseDialog* ScanBarCodeAreaWrapper::refusal() const {
    return refusal_ && !refusal_->hasEnded() ? refusal_.data() : nullptr;
}

void ScanBarCodeAreaWrapper::refuse() {
    // One notice says it for every code scanned until it is closed.
    if (refusal()) return;
    auto* dialog =
        new BaseDialog(this, QString::fromStdString(S::current().inf_pos_scan_refused_dialog_open()), kNoticePadding);
    dialog->setObjectName(QStringLiteral("scanRefused"));
    refusal_ = dialog;
    // Closing it gives the focus back to the dialog it stood over.
    dialog->openWith();
}

void ScanBarCodeAreaWrapper::react(const CheckOutState& state) {
    // Read first: the operations below publish, and `state` is the holder's own.
    const bool memberChanged = state.customerChanges != seenCustomerChanges_;
    // Stored before the request below: with 2 seen and 3 arriving, a nested call compares 3 with 3
    // and does not ask again.
    seenCustomerChanges_ = state.customerChanges;
    const std::optional<Cart> announced = state.strategyItems;
    if (memberChanged) checkOut_.checkStrategyProducts();
    if (announced) {
        QStringList notices = noticesOf(*announced);
        // Cleared at once: the notices go on from their own copy.
        checkOut_.clearStrategyItem();
        // An empty cart gives no texts, and `showNotice` would then read past the end of the list.
        if (!notices.isEmpty()) showNotice(std::move(notices), 0);
    }
}

// Shows one text and calls itself for the next. The index doubles as the result of the Close
// button: of three notices, closing 0 opens 1, closing 1 opens 2, and closing 2 moves the focus to
// the scan area.
void ScanBarCodeAreaWrapper::showNotice(QStringList notices, int index) {
    debugLog()->info("checkout: negotiated-price notice {} of {}", index + 1, notices.size());
    auto* notice = new BaseDialog(this, notices.at(index), kNoticePadding, index);
    notice->setObjectName(QStringLiteral("strategyNotice"));
    notice_ = notice;
    notice->openWith([this, notices = std::move(notices), index](ModalDialog::Result result) {
        // Cleared before the next notice is opened, which sets the pointer again.
        notice_ = nullptr;
        // Only its Close button goes on to the next notice.
        if (result != index) return;
        if (index + 1 < notices.size()) {
            showNotice(notices, index + 1);
        } else {
            scanArea_->requestFocus();
        }
    });
}

}  // namespace pos
