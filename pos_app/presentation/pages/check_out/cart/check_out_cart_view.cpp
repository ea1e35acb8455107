#include "presentation/pages/check_out/cart/check_out_cart_view.h"

#include <chrono>

#include <QEvent>
#include <QPointer>
#include <QTimer>

#include "application/sale/check_out_cubit.h"
#include "design_system_widgets/dialogs/confirm_dialog.h"
#include "generated/s.h"
#include "platform/debug_log.h"
#include "presentation/pages/check_out/cart/cart_data_source.h"
#include "presentation/pages/check_out/cart/cart_table.h"
#include "presentation/pages/check_out/cart/cart_table_manager.h"
#include "presentation/pages/check_out/cart/delete_coupon_dialog.h"
#include "presentation/shared_feature/table2/grid_table_view.h"

namespace pos {

CheckOutCartView::CheckOutCartView(CheckOutCubit& checkOut, const CheckOutScope&, QWidget* parent)
    : CartView(checkOut, parent), checkOut_(checkOut) {
    setObjectName(QStringLiteral("CheckOutCartView"));
    const Cart& rows = checkOut_.state().cartItems;
    manager_ = std::make_shared<CartTableManager>(CartTable::columns(width()), rows);
    source_ = std::make_shared<CartDataSource>(manager_);
    table_ = new CartTable(source_, [this](const CellTapDetails& tap) { tapped(tap); });
    placeTable(table_);

    table_->tableView()->viewport()->installEventFilter(this);
    subscription_ = checkOut_.listen([this](const CheckOutState& state) { follow(state.cartItems); });
}

CheckOutCartView::~CheckOutCartView() {
    subscription_ = Subscription();
    manager_->dispose();
}

void CheckOutCartView::follow(const Cart& rows) {
    if (sameRows(rows, manager_->data())) return;
    manager_->update(rows);
    unpainted_ = rows.size();
}

bool CheckOutCartView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Paint || watched != table_->tableView()->viewport()) {
        return QWidget::eventFilter(watched, event);
    }
    // The time from a scan to its painted row is measured by this line: it
    // is written once the pass that paints the changed rows has ended.
    if (unpainted_) {
        QTimer::singleShot(0, this, [rows = *unpainted_] { debugLog()->info("cart table: {} rows painted", rows); });
        unpainted_.reset();
    }
    // Once the table is on screen at its size, after the pass that drew it:
    // the first row's fonts and glyphs are made before a cashier can scan,
    // not while the first scan waits for its row.
    if (!warmed_) {
        warmed_ = true;
        QTimer::singleShot(0, this, [this] {
            const auto start = std::chrono::steady_clock::now();
            table_->warmUp();
            debugLog()->debug(
                "cart table: a made-up row drawn in {} µs",
                std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start)
                    .count());
        });
    }
    return QWidget::eventFilter(watched, event);
}

void CheckOutCartView::resizeEvent(QResizeEvent* event) {
    source_->setSizeUnit(width() / 80.0);
    CartView::resizeEvent(event);
}

void CheckOutCartView::tapped(const CellTapDetails& tap) {
    if (!tap.row) {
        debugLog()->debug("cart table: a tap on the header does nothing");
        return;
    }
    const CartItem row = source_->rowAt(*tap.row);
    if (!row) return;
    if (tap.column == "delete") {
        confirmDelete(row);
        return;
    }
    manager_->setSelectedItem(row);
    table_->redrawRows();
    // A coupon row stays selected until another row is tapped.
    if (row->isCoupon() || !productActions_) return;
    // After the highlight is drawn.
    QPointer<CheckOutCartView> self(this);
    QTimer::singleShot(0, this, [self, row] {
        if (self) self->openProductActions(row);
    });
}

void CheckOutCartView::openProductActions(const CartItem& row) {
    QPointer<CheckOutCartView> self(this);
    productActions_(row, checkOut_.state().customer, [self, row] {
        if (!self || !self->manager_->isItemSelected(row)) return;
        self->manager_->setSelectedItem(nullptr);
        self->table_->redrawRows();
    });
}

void CheckOutCartView::confirmDelete(const CartItem& row) {
    // The row the cashier saw goes; the checkout finds it wherever it stands
    // by then, and a row gone meanwhile changes nothing.
    QPointer<CheckOutCartView> self(this);
    auto remove = [self, row](ModalDialog::Result result) {
        if (!result || !self) return;
        debugLog()->debug("deleteRow {}", row->toString());
        self->checkOut_.removeCartItem(row);
    };
    if (row->isCoupon()) {
        (new DeleteCouponDialog(this))->openWith(std::move(remove));
        return;
    }
    auto asked = std::make_shared<QPointer<ConfirmDialog>>();
    auto* dialog =
        new ConfirmDialog(this, {QString::fromStdString(S::current().check_out_confirm_delete_dialog_message()),
                                 [asked] {
                                     if (*asked) (*asked)->finish(1);
                                 },
                                 std::nullopt, std::nullopt});
    *asked = dialog;
    dialog->openWith(std::move(remove));
}

}  // namespace pos
