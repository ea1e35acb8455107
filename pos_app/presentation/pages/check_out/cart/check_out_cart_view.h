#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "domain/dtos/customer_dto.h"
#include "domain/entities/cart_item_entity.h"
#include "platform/subscription.h"
#include "presentation/pages/check_out/cart/cart_view.h"

namespace pos {

struct CheckOutScope;
struct CellTapDetails;
class CartDataSource;
class CartTable;
class CartTableManager;
class CheckOutCubit;

// The left half of the checkout page: the banner naming the newest row over
// the cart table. It renders the checkout state and sends operations to the
// checkout holder; it keeps no cart of its own to hand back.
class CheckOutCartView : public CartView {
    Q_OBJECT
public:
    // What a tap on a product row opens, for that row and the sale's member
    // (none without one); it calls `closed` once its options are closed, and
    // the row's highlight goes then.
    using ProductActions = std::function<void(const CartItem& row, const std::shared_ptr<const CustomerDto>& member,
                                              std::function<void()> closed)>;

    CheckOutCartView(CheckOutCubit& checkOut, const CheckOutScope& scope, QWidget* parent = nullptr);
    ~CheckOutCartView() override;

    // None (the default): a tapped product row stays highlighted, as a coupon row does.
    void setProductActions(ProductActions actions) { productActions_ = std::move(actions); }

    CartTable* table() const { return table_; }
    CartTableManager& manager() const { return *manager_; }
    CartDataSource& source() const { return *source_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow(const Cart& rows);
    void tapped(const CellTapDetails& tap);
    void openProductActions(const CartItem& row);
    void confirmDelete(const CartItem& row);

    CheckOutCubit& checkOut_;
    std::shared_ptr<CartTableManager> manager_;
    std::shared_ptr<CartDataSource> source_;
    CartTable* table_;
    ProductActions productActions_;
    Subscription subscription_;
    // Rows followed but not painted yet (none: nothing waits for a paint).
    std::optional<std::size_t> unpainted_;
    // The table has drawn a made-up row where no one sees it.
    bool warmed_ = false;
};

}  // namespace pos
