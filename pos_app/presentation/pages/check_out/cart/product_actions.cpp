/*
 * Leads from a tapped cart row through the options dialog to the dialog of the chosen action, and
 * passes what that dialog answers to the checkout. Each step runs in the callback of the one
 * before, after show() has returned. The callbacks therefore hold copies and a guarded pointer to
 * the host, and each path ends by giving the focus back.
 */
#include "presentation/pages/check_out/cart/product_actions.h"

#include <QPointer>
#include <QWidget>
#include <utility>

#include "application/sale/check_out_cubit.h"
#include "design_system_widgets/dialogs/base_dialog.h"
#include "generated/s.h"
#include "platform/debug_log.h"
#include "presentation/pages/check_out/cart/change_price_dialog.h"
#include "presentation/pages/check_out/cart/change_quantity_dialog.h"
#include "presentation/pages/check_out/cart/product_action_options.h"
#include "presentation/pages/check_out/cart/product_detail_dialog.h"
#include "presentation/pages/check_out/page/scan_focus.h"

namespace pos {

ProductActions::ProductActions(CheckOutCubit& checkOut, const CheckOutScope& scope, QWidget* host,
                               Negotiation negotiation)
    : checkOut_(checkOut), scope_(scope), host_(host), negotiation_(std::move(negotiation)) {}

void ProductActions::show(const CartItem& row, const std::shared_ptr<const CustomerDto>& member,
                          std::function<void()> closed) {
    // Members are copied into locals so that the callbacks below capture these and not this
    // object, which they may then outlive. The QPointer becomes null when the host is destroyed,
    // and that is the sign that the checkout must no longer be used.
    QPointer<QWidget> host = host_;
    CheckOutCubit* checkOut = &checkOut_;
    const CheckOutScope* scope = &scope_;
    const Negotiation negotiation = negotiation_;
    const auto focusBack = [host] { focusScanAreaAround(host); };
    auto* options = new ProductActionOptions(host_, row);
    options->openWith([=, closed = std::move(closed)](ModalDialog::Result result) {
        // Called first, and for a dismissed dialog too, so the caller can clear the row's
        // highlight before another dialog opens.
        if (closed) closed();
        const auto option = ProductActionOptions::optionOf(result);
        if (!option || !host) {
            focusBack();
            return;
        }
        switch (*option) {
            case ProductActionOption::changePrice:
                ChangePriceDialog::open(host, row, [=](std::optional<CartItem> changed) {
                    focusBack();
                    // The cart view goes with the page and its checkout.
                    if (changed && host) checkOut->updateItemAndItsRelated(*changed);
                });
                return;
            case ProductActionOption::changeQuantity:
                ChangeQuantityDialog::open(
                    host, row->product(), row->quantity(), [=](std::optional<ChangeQuantityCubit::Chosen> chosen) {
                        focusBack();
                        // The checkout receives a copy of the row that differs only in quantity;
                        // the captured row stays as the cashier saw it.
                        if (chosen && host) checkOut->updateQuantity(row->copyWith({.quantity = chosen->second}));
                    });
                return;
            case ProductActionOption::detail:
                // The detail dialog only shows data, so its closing needs nothing but the focus
                // change.
                ProductDetailDialog::open(host, row, *scope, focusBack);
                return;
            case ProductActionOption::negotiation:
                // A negotiation needs a member; without one a message is shown in its place.
                if (!member) {
                    (new BaseDialog(host, QString::fromStdString(S::current().inf_pos_004()), 200))
                        ->openWith([=](ModalDialog::Result) { focusBack(); });
                } else if (negotiation) {
                    // Focus returns only when the form calls this last argument, so a Negotiation
                    // has to call it on closing.
                    negotiation(row, *member, focusBack);
                } else {
                    debugLog()->info("product actions: no negotiation form here");
                    focusBack();
                }
                return;
        }
    });
}

}  // namespace pos
