/*
 * Builds the purchase view inside its scan area over a sale's checkout holder, for tests that
 * click and type as a cashier does. SetUp fills the scope with services from the registry, which
 * the base class prepares first; showView() then builds the widgets from that scope and the
 * holder. The helpers send real mouse clicks and run the Qt loop after each, so a test can read
 * the result at once.
 */
#pragma once

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QTest>

#include "design_system_widgets/buttons/custom_button.h"
#include "design_system_widgets/numeric_keyboard/numeric_key_board.h"
#include "design_system_widgets/scan_area/scan_area_widget.h"
#include "infrastructure/impl_repositories/category_repository_impl.h"
#include "infrastructure/impl_repositories/local_products_product_links_repository_impl.h"
#include "presentation/pages/check_out/cart_ui_fixture.h"
#include "presentation/pages/check_out/page/purchase_tab_view.h"
#include "presentation/pages/check_out/page/scan_bar_code_area_wrapper.h"

namespace pos::test {

// The checkout's content as on its page (the purchase view inside the scan
// area) in a 1624 x 824 window, over the checkout holder of a sale.
class PurchaseViewTest : public CartUiTest {
public:
    void SetUp() override {
        CartUiTest::SetUp();
        scope.worker = worker;
        // One worker serves both roles here, so store and network calls share a single queue.
        scope.networkWorker = worker;
        scope.processCheckOutServices =
            ProcessCheckOutCubit::Services{registry.getShared<CouponProcessCheckOutService>()};
        scope.productDetailServices = ProductDetailCubit::Services{
            registry.getShared<LocalProductRepository>(),
            std::make_shared<CategoryRepositoryImpl>(ConnectionSource(registry)),
            std::make_shared<LocalProductsProductLinksRepositoryImpl>(ConnectionSource(registry))};
        scope.clock = clock;
        scope.checkOutServices = checkOutServicesOf(registry, auth, clock);
        scope.revenueStats = registry.getShared<RevenueStatService>();
        scope.flyers = registry.getShared<GetFlyerService>();
    }

    // Needs an existing checkout holder, which it dereferences. Call it once per test: a window
    // takes one top-level layout, and that layout hands the body to the window as its child.
    void showView() {
        purchase = new PurchaseTabView(*checkOut, scope, {});
        body = new ScanBarCodeAreaWrapper(*checkOut, purchase);
        auto* layout = new QHBoxLayout(stage.window());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(body);
        stage.show();
        // Asked for after the window is shown, since a hidden widget cannot hold the focus.
        body->scanArea()->requestFocus();
        QCoreApplication::processEvents();
    }

    // Runs pending events first, so a focus change still in the queue counts. Valid only after
    // showView(), as body is null before.
    bool scanAreaHasFocus() const {
        QCoreApplication::processEvents();
        return body->scanArea()->holdsFocus();
    }

    static void click(QAbstractButton* button) {
        ASSERT_NE(button, nullptr);
        // A click on a disabled button would be dropped silently; this makes it a failure. A
        // failed assertion ends this helper only, and the test goes on.
        ASSERT_TRUE(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        QCoreApplication::processEvents();
    }
    // Keys of the keypad, one after the other ("Del", "AC" and digits).
    static void keys(NumericKeyBoard* keypad, std::initializer_list<const char*> labels) {
        for (const char* label : labels) click(keypad->key(QString::fromLatin1(label)));
    }

    Stage stage{QSize(1624, 824)};
    PurchaseTabView* purchase = nullptr;
    ScanBarCodeAreaWrapper* body = nullptr;
};

}  // namespace pos::test
