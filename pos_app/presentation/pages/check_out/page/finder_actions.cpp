#include "presentation/pages/check_out/page/finder_actions.h"

#include <QWidget>

#include "application/failure_message.h"
#include "application/sale/check_out_cubit.h"
#include "design_system_widgets/scan_area/scan_area_widget.h"
#include "domain/dtos/cart_item_dto.h"
#include "platform/debug_log.h"
#include "presentation/pages/check_out/page/alert_dialog_widget.h"
#include "presentation/pages/check_out/search_product/search_product_dialog.h"
#include "presentation/shared_feature/look_ups/look_up_scope.h"
#include "presentation/shared_feature/member_finder/search_customer_dialog.h"

namespace pos {

FinderActions::FinderActions(CheckOutCubit& checkOut, const LookUpScope& scope, QWidget* page)
    : QObject(page),
      checkOut_(checkOut),
      scope_(std::make_shared<const LookUpScope>(scope)),
      page_(page),
      calls_(scope.callsFor(this)) {}

void FinderActions::findProducts() {
    if (!page_) return;
    QPointer<FinderActions> self(this);
    SearchProductDialog::open(page_, *scope_, [self](std::optional<std::vector<ProductDto>> picked) {
        if (!self) return;
        self->focusScanArea();
        if (picked && !picked->empty()) self->addProducts(*picked);
    });
}

void FinderActions::addProducts(const std::vector<ProductDto>& picked) {
    std::vector<int64_t> ids;
    ids.reserve(picked.size());
    for (const ProductDto& product : picked) ids.push_back(product.id());
    // Read again: the rows are priced as the product stands now.
    calls_.run(
        [products = scope_->products, ids] { return products->getAllByIds(ids); },
        [this](const std::vector<ProductDto>& found) {
            if (found.empty()) {
                debugLog()->info("find products: none of the picked products is on sale any more");
                return;
            }
            Cart rows;
            rows.reserve(found.size());
            for (const ProductDto& product : found) {
                rows.push_back(
                    std::make_shared<const CartItemDto>(std::make_shared<const ProductDto>(product), CartItemValues{}));
            }
            checkOut_.addAllCartItem(rows);
        },
        [this](std::exception_ptr failure) {
            debugLog()->error("find products: the picked products could not be read: {}", describeFailure(failure));
            if (!page_) return;
            auto* dialog = new AlertDialogWidget(page_, QString::fromStdString(failureMessage(failure)));
            dialog->setObjectName(QStringLiteral("findProductsFailure"));
            QPointer<FinderActions> self(this);
            dialog->openWith([self](ModalDialog::Result) {
                if (self) self->focusScanArea();
            });
        });
}

void FinderActions::findMember() {
    if (!page_) return;
    QPointer<FinderActions> self(this);
    member_finder::SearchCustomerDialog::open(page_, *scope_, [self](std::optional<CustomerDto> member) {
        if (!self) return;
        self->focusScanArea();
        if (member) self->checkOut_.changeCustomer(*member);
    });
}

void FinderActions::focusScanArea() const {
    for (QWidget* widget = page_; widget; widget = widget->parentWidget()) {
        if (auto* scanArea = qobject_cast<ScanAreaWidget*>(widget)) {
            scanArea->requestFocus();
            return;
        }
    }
}

}  // namespace pos
