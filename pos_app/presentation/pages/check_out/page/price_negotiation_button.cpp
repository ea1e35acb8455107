/*
 * Decides what a press does from the sale's state at that moment: with a member set it hands that
 * member to the `Negotiate` callback, otherwise it opens a notice whose end sends the focus to the
 * scan area around the button.
 */
#include "presentation/pages/check_out/page/price_negotiation_button.h"

#include <utility>

#include <QPointer>

#include "application/sale/check_out_cubit.h"
#include "design_system_widgets/app_assets.h"
#include "design_system_widgets/dialogs/base_dialog.h"
#include "generated/s.h"
#include "presentation/pages/check_out/page/scan_focus.h"

namespace pos {

PriceNegotiationButton::PriceNegotiationButton(CheckOutCubit& checkOut, Negotiate negotiate, QSize size,
                                               QWidget* parent)
    : FocusButton([this] { press(); }, size,
                  FocusButton::IconForm{QString::fromLatin1(AppAssets::icPriceNegotiation),
                                        QString::fromStdString(S::current().saleRegister_price_negotiate()), 13},
                  parent),
      checkOut_(checkOut),
      negotiate_(std::move(negotiate)) {}

void PriceNegotiationButton::press() {
    if (!negotiate_) return;
    // Held in a local of its own, so the member passed on stays valid if the callback makes the
    // sale publish a new state.
    const auto member = checkOut_.state().customer;
    if (member) {
        negotiate_(*member);
        return;
    }
    auto* notice = new BaseDialog(this, QString::fromStdString(S::current().inf_pos_004()), 200);
    // The button may be gone when the notice ends; the guarded pointer is then null and no focus
    // moves.
    QPointer<PriceNegotiationButton> self(this);
    notice->openWith([self](ModalDialog::Result) { focusScanAreaAround(self); });
}

}  // namespace pos
