/*
 * Links the checkout page to the product and member finders. Each public method opens a dialog
 * over the page with the shared look-up scope and handles the answer in a callback: focus first,
 * then the pick goes to the CheckOutCubit.
 */
#include "presentation/pages/check_out/page/finder_actions.h"

#include <QWidget>
#include <cstdint>
#include <optional>

#include "application/sale/check_out_cubit.h"
#include "design_system_widgets/scan_area/scan_area_widget.h"
#include "presentation/pages/check_out/search_product/search_product_dialog.h"
#include "presentation/shared_feature/look_ups/look_up_scope.h"
#include "presentation/shared_feature/member_finder/search_customer_dialog.h"

namespace pos {

// The scope is copied, so the caller's may go; checkOut is kept by reference and must outlive this
// object.
FinderActions::FinderActions(CheckOutCubit& checkOut, const LookUpScope& scope, QWidget* page)
    : QObject(page), checkOut_(checkOut), scope_(std::make_shared<const LookUpScope>(scope)), page_(page) {}

void FinderActions::findProducts() {
    if (!page_) return;
    QPointer<FinderActions> self(this);
    SearchProductDialog::open(page_, *scope_, [self](std::optional<std::vector<ProductDto>> picked) {
        if (!self) return;
        // Focus returns even when the finder was closed without a pick.
        self->focusScanArea();
        if (picked && !picked->empty()) self->addProducts(*picked);
    });
}

// Only the ids go on, in the order picked.
void FinderActions::addProducts(const std::vector<ProductDto>& picked) {
    std::vector<int64_t> ids;
    ids.reserve(picked.size());
    for (const ProductDto& product : picked) ids.push_back(product.id());
    checkOut_.addPickedProducts(ids);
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

// Walks from the page up through its parents to the nearest scan area, and does nothing when there
// is none.
void FinderActions::focusScanArea() const {
    for (QWidget* widget = page_; widget; widget = widget->parentWidget()) {
        if (auto* scanArea = qobject_cast<ScanAreaWidget*>(widget)) {
            scanArea->requestFocus();
            return;
        }
    }
}

}  // namespace pos
