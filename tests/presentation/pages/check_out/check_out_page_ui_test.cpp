#include "presentation/pages/check_out/page/check_out_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QAbstractButton>
#include <QLabel>
#include <QTabBar>
#include <QTest>

#include "application/catalog/contract_unit_price_service.h"
#include "application/catalog/find_negotiable_product_service.h"
#include "application/catalog/rank_service.h"
#include "application/sale/sale_db_fixture.h"
#include "design_system_widgets/buttons/custom_button.h"
#include "design_system_widgets/dialogs/base_dialog.h"
#include "design_system_widgets/dialogs/confirm_dialog.h"
#include "design_system_widgets/dialogs/dialog_button_row.h"
#include "design_system_widgets/numeric_keyboard/numeric_key_board.h"
#include "design_system_widgets/scan_area/scan_area_widget.h"
#include "design_system_widgets/text_fields/app_text_form_field.h"
#include "domain/repositories/local_files_repository.h"
#include "domain/repositories/rank_repository.h"
#include "infrastructure/data_sources/local_schema.h"
#include "presentation/navigator/navigator.h"
#include "presentation/pages/check_out/cart/cart_table.h"
#include "presentation/pages/check_out/cart/change_price_dialog.h"
#include "presentation/pages/check_out/cart/change_quantity_dialog.h"
#include "presentation/pages/check_out/cart/check_out_cart_view.h"
#include "presentation/pages/check_out/cart/product_action_options.h"
#include "presentation/pages/check_out/flyer/flyer_dialog.h"
#include "presentation/pages/check_out/negotiation/contract_unit_price_view.h"
#include "presentation/pages/check_out/negotiation/negotiating_info_form.h"
#include "presentation/pages/check_out/negotiation/search_product_negotiation.h"
#include "presentation/pages/check_out/page/action_group_button.h"
#include "presentation/pages/check_out/page/alert_dialog_widget.h"
#include "presentation/pages/check_out/page/check_out_app_bar.h"
#include "presentation/pages/check_out/page/current_profit.h"
#include "presentation/pages/check_out/page/payment_revenue_stat.h"
#include "presentation/pages/check_out/page/purchase_tab_view.h"
#include "presentation/pages/check_out/page/reserved_button_action.h"
#include "presentation/pages/check_out/page/scan_bar_code_area_wrapper.h"
#include "presentation/pages/check_out/payment/cash_method_dialog.h"
#include "presentation/pages/check_out/payment/process_check_out_button.h"
#include "presentation/pages/check_out/payment/process_check_out_view.h"
#include "presentation/pages/check_out/payment/select_payment_method_dialog.h"
#include "presentation/pages/check_out/search_product/search_product_dialog.h"
#include "presentation/pages/shell_ui_fixture.h"
#include "presentation/shared_feature/table2/grid_table_view.h"
#include "support/key_bursts.h"

namespace pos {
namespace {

// Products, coupon and member all go in through the same scan; nothing but the code itself tells
// the page which kind it has received.
const std::string kTea = "4901234567894";   // 1,000 yen, cost 700
const std::string kRice = "4909876543210";  // 10,000 yen
const std::string kTenPercentOnTea = "30000000000000001";
const std::string kMember = "20000000000000000001";

// The checkout page pushed over a main menu, as the menu's option does, on a
// register in session with the cashier (user 1, レジ係) over a store's
// database: tea and rice, a coupon on tea, and a member who negotiated both.
// The store server is a fake one; the clock stands at 2024-03-01 09:00.
class CheckOutPageTest : public test::ShellUiTest {
protected:
    void SetUp() override {
        ShellUiTest::SetUp();
        // Done before a page exists, since tests hold sales and count the rows in reserved and
        // reserved_product_link.
        LocalSchema(registry).prepareHeldCartTables();

        // The values are tied to the expectations below. The coupon runs from February 1 to March
        // 31, 2024, so it is valid at the fixture's clock, and it applies to tea in store S001.
        // The negotiated prices, 800 for tea and 9,500 for rice, both undercut the list prices and
        // belong to customer 7, the member.
        exec(
            "INSERT INTO products (id, code, name_full_size_14, name_full_size_25, price, tax_percentage, quantity,"
            " standard_price) VALUES"
            " (101, '" +
            kTea +
            "', 'お茶', '静岡のお茶 500ml', 1000, 8, 100, 700),"
            " (102, '" +
            kRice +
            "', 'お米', '新潟のお米 5kg', 10000, 8, 100, 8000);"
            "INSERT INTO coupons (id, code, name, discount_amount, is_multiple_use, applicable_products,"
            " applicable_stores, coupon_type, status, use_from_date, use_to_date) VALUES"
            " (41, '" +
            kTenPercentOnTea + "', 'お茶10%引き', 10, true, '[\"" + kTea +
            "\"]', '[\"S001\"]', 1, 1,"
            " '2024-02-01 00:00:00', '2024-03-31 23:59:59');"
            "INSERT INTO ranks (id, discount_value, key, name) VALUES (1, 0, 1, 'レギュラー');"
            "INSERT INTO customers (id, code, name, point) VALUES (7, '" +
            kMember +
            "', '山田花子', 120);"
            "INSERT INTO customers_rank_links (customer_id, rank_id) VALUES (7, 1);"
            "INSERT INTO strategy_products (id, created_strategy_user_code, new_price, product_code,"
            " created_strategy_store_code, customer_code, created_time, count, store_id) VALUES"
            " ('7c9e6679-7425-40de-944b-e07fc1f90ae7', '" +
            test::kCashierCode + "', 800, '" + kTea + "', 'S001', '" + kMember +
            "', '2024-02-20 10:00:00', 0, 1),"
            " ('8d9e6679-7425-40de-944b-e07fc1f90ae8', '" +
            test::kCashierCode + "', 9500, '" + kRice + "', 'S001', '" + kMember + "', '2024-02-20 10:00:00', 0, 1)");
        // The register comes first because its id is needed for the activity log entry two steps
        // further on.
        posId = configureRegister();
        openSession();
        service<ActivityLogsService>().update(posId, 1, 1);

        // The root page is a bare widget whose object name is all that onMenu() looks for, so
        // leaving the checkout can be tested without the real menu.
        navigator = new Navigator(
            [](const RouteSettings&) {
                auto* menu = new QWidget;
                menu->setObjectName(QStringLiteral("menu"));
                return menu;
            },
            QStringLiteral("MainMenuPage"), stage.window());
        navigator->setGeometry(stage.window()->rect());
        stage.show();
    }

    void TearDown() override {
        // pop() returns false once only the root page is left, which ends the loop. The navigator
        // is still null if SetUp() stopped before creating it. Settling before the base TearDown()
        // lets the closed pages finish while the fixture's services still exist.
        while (navigator && navigator->pop()) {}
        settleUi();
        ShellUiTest::TearDown();
    }

    // Opens the page and waits for its start-up.
    CheckOutPage* open() {
        page = new CheckOutPage(scope.checkOut);
        navigator->pushPage(page);
        // Start-up is over when loading has ended and a cashier is set; the second condition also
        // rules out a start-up that ended without one. EXPECT is used because ASSERT cannot be
        // used in a function that returns a value.
        EXPECT_TRUE(waitFor([this] { return !page->cubit().state().isLoading && page->cubit().state().cashier; }));
        settleUi();
        EXPECT_FALSE(page->loadingLayer()->isVisible());
        return page;
    }

    // What a scanner sends, then what it led to.
    void scanAndSettle(const std::string& code) {
        scan(code);
        settleUi();
    }
    bool focusInScanArea() const { return page->body()->scanArea()->holdsFocus(); }

    // Lists the cart in the state's own order, in which a newly scanned product goes to the front.
    // Coupons carry a prefix so that an expected list also says which kind of row stands where.
    std::vector<std::string> rows() const {
        std::vector<std::string> codes;
        for (const CartItem& row : page->cubit().state().cartItems) {
            codes.push_back(row->isCoupon() ? "coupon " + row->asCouponCartItem()->coupon()->code()
                                            : row->product()->code());
        }
        return codes;
    }

    // The separator keeps the texts of neighbouring labels from running together, so a contains()
    // check cannot match across two labels.
    static QString textsOf(QWidget* widget) {
        QStringList texts;
        for (QLabel* label : widget->findChildren<QLabel*>()) texts << label->text();
        return texts.join(QLatin1Char('|'));
    }
    // These three return null while no such dialog is open, so tests use them both to fetch a
    // dialog and to check that none is there.
    static AlertDialogWidget* failure() { return openDialog<AlertDialogWidget>(); }
    static BaseDialog* notice() { return openDialog<BaseDialog>(); }
    static ConfirmDialog* question() { return openDialog<ConfirmDialog>(); }

    // Waits instead of looking once, because the page may finish holding a sale before it makes
    // way for the menu.
    bool onMenu() {
        return waitFor([this] { return navigator->currentPage()->objectName() == QStringLiteral("menu"); });
    }

    std::string posId;
    Navigator* navigator = nullptr;
    // Turns null when the page is destroyed, which is how tests check that leaving has really
    // ended the page and its sale.
    QPointer<CheckOutPage> page;
};

TEST_F(CheckOutPageTest, OpensOnAnEmptySaleWithTheCashierUnderTheClock) {
    open();
    CheckOutAppBarContent2* bar = page->appBar()->content();
    EXPECT_EQ(bar->title(), QStringLiteral("会計"));
    EXPECT_EQ(bar->trailing()->clockText(), QStringLiteral("2024/03/01 (金) 09:00"));
    EXPECT_EQ(bar->trailing()->cashierName(), QStringLiteral("レジ係"));
    EXPECT_EQ(page->appBar()->height(), CheckOutAppBarContent2::kHeight);
    EXPECT_EQ(page->purchase()->currentProfit()->percentage(), QStringLiteral("0"));
    EXPECT_TRUE(focusInScanArea()) << "the scanner's first code lands without a click";
    test::saveOverPng(stage.window(), page, QStringLiteral("check_out_page_empty"));

    // The clock shows minutes: the next minute changes it, a second does not.
    clock->advance(std::chrono::seconds(59));
    // The clock text is refreshed by hand, so no real time has to pass. After 59 seconds it is
    // still 09:00, and one second more makes it 09:01.
    bar->trailing()->refreshClock();
    EXPECT_EQ(bar->trailing()->clockText(), QStringLiteral("2024/03/01 (金) 09:00"));
    clock->advance(std::chrono::seconds(1));
    bar->trailing()->refreshClock();
    EXPECT_EQ(bar->trailing()->clockText(), QStringLiteral("2024/03/01 (金) 09:01"));
}

TEST_F(CheckOutPageTest, ScannedProductsMemberAndCouponReachTheSale) {
    open();
    scanAndSettle(kTea);
    EXPECT_EQ(rows(), std::vector<std::string>{kTea});
    EXPECT_EQ(page->cubit().state().cartItems.front()->product()->name25RM, "静岡のお茶 500ml");
    EXPECT_EQ(page->purchase()->currentProfit()->percentage(), QStringLiteral("30")) << "(1,000 - 700) / 1,000";

    scanAndSettle(kRice);
    scanAndSettle(kTenPercentOnTea);
    // Rice was scanned last and stands on top, yet the coupon scanned after it does not: it goes
    // directly above the tea it applies to.
    EXPECT_EQ(rows(), (std::vector<std::string>{kRice, "coupon " + kTenPercentOnTea, kTea}));
    scanAndSettle(kMember);
    // Both products in the cart have a negotiated price for this member, so the scan leads to
    // notices that must be closed before the page itself can be captured.
    ASSERT_TRUE(waitFor([] { return notice() != nullptr; }));
    settleUi();
    EXPECT_EQ(page->cubit().state().customer->codeRM, kMember);
    test::saveOverPng(stage.window(), notice(), QStringLiteral("check_out_page_negotiated_price_notice"));
    // A further notice can come up only after the one before it has closed, so the loop settles
    // after each and ends when none follows.
    while (BaseDialog* open = notice()) {
        open->closeButton()->click();
        settleUi();
    }
    EXPECT_EQ(failure(), nullptr);
    test::saveOverPng(stage.window(), page, QStringLiteral("check_out_page_with_rows"));
}

// A scanner types fast: two codes, one right after the other, both arrive, in order.
TEST_F(CheckOutPageTest, CodesScannedBackToBackAllArriveInOrder) {
    open();
    // Taken once and used for all three codes, with nothing settled in between: the second code's
    // keys arrive before the page has had time to finish the first.
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    QTest::keyClicks(target, QString::fromStdString(kTea));
    QTest::keyClick(target, Qt::Key_Return);
    QTest::keyClicks(target, QString::fromStdString(kRice));
    QTest::keyClick(target, Qt::Key_Return);
    QTest::keyClicks(target, QString::fromStdString(kTea));
    QTest::keyClick(target, Qt::Key_Return);
    settleUi();
    // Scanning tea again adds a row of its own; it does not merge with the tea row already there.
    EXPECT_EQ(rows(), (std::vector<std::string>{kTea, kRice, kTea}));
}

// Each lookup that finds nothing says so; after Close the next scan lands without a click.
TEST_F(CheckOutPageTest, AFailedScanShowsItsMessageAndTheNextScanLandsWithoutAClick) {
    // The four codes fail in different lookups, and each must show its own message. A general
    // failure text would not tell the cashier which kind of code was not found.
    const struct {
        const char* name;
        std::string code;
        std::string message;
    } cases[] = {
        {"an unknown 13-character product", "4900000000000", S::current().err_pos_007()},
        {"a 9-character code", "123456789", S::current().err_pos_004()},
        {"an unknown 20-character member", "29999999999999999999", S::current().err_pos_006()},
        {"an unknown 15-character staff card", test::kUnknownCode, S::current().err_pos_005()},
    };
    // One page serves all cases. Each case ends by adding a tea, so the row count before the
    // failing scan is 0, 1, 2 and then 3, and the checks compare with that count, not with a fixed
    // one.
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = rows();
        scanAndSettle(c.code);
        AlertDialogWidget* shown = nullptr;
        // The lambda stores the dialog while it waits, so the pointer is set as soon as the wait
        // succeeds.
        ASSERT_TRUE(waitFor([&] { return (shown = failure()) != nullptr; }));
        EXPECT_EQ(shown->message(), QString::fromStdString(c.message));
        EXPECT_FALSE(page->loadingLayer()->isVisible());
        EXPECT_EQ(rows(), before) << "the sale stays as it was";
        if (c.code == "4900000000000") {
            test::saveOverPng(stage.window(), shown, QStringLiteral("check_out_page_failure_dialog"));
        }
        shown->closeButton()->click();
        settleUi();
        EXPECT_EQ(failure(), nullptr);
        // Without the focus back in the scan area the next code would go to another widget, and
        // the cashier would have to click first.
        EXPECT_TRUE(focusInScanArea());
        scanAndSettle(kTea);
        EXPECT_EQ(rows().size(), before.size() + 1) << "the scan after Close reached the sale";
    }
}

// A scanner does not wait for the cashier to close a failed scan's message:
// a code scanned meanwhile, with the digits of the main row or of the keypad
// and either Enter, is refused with a notice and never rung up unseen; the
// message stays until closed.
TEST_F(CheckOutPageTest, ScansWhileAFailedScansMessageWaitsAreRefusedWithANotice) {
    open();
    scanAndSettle("123456789");
    AlertDialogWidget* shown = nullptr;
    ASSERT_TRUE(waitFor([&] { return (shown = failure()) != nullptr; }));
    settleUi();
    scanAndSettle(kTea);
    // The refusal is a notice of its own beside the failure message. Closing it must leave that
    // message open, which is checked further down by comparing the pointer.
    ASSERT_NE(page->body()->refusal(), nullptr) << "the cashier sees the scan was not taken";
    page->body()->refusal()->closeButton()->click();
    settleUi();
    // Read again because the focus moved when the refusal closed; a widget remembered from before
    // might no longer receive the keys.
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    // Turns each character into its key code: '4' - '0' is 4, and Qt::Key_0 + 4 is Qt::Key_4. The
    // modifier marks it as a key of the keypad, which must be recognised as part of a scan just
    // like the main row.
    for (const char digit : kRice) QTest::keyClick(target, Qt::Key(Qt::Key_0 + (digit - '0')), Qt::KeypadModifier);
    QTest::keyClick(target, Qt::Key_Enter, Qt::KeypadModifier);
    settleUi();
    ASSERT_NE(page->body()->refusal(), nullptr);
    EXPECT_EQ(rows(), std::vector<std::string>{});
    EXPECT_EQ(failure(), shown) << "the message waits for the cashier";
    page->body()->refusal()->closeButton()->click();
    settleUi();

    // Escape is the cashier's: it closes the message, and the scan area reads its own keys again.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    settleUi();
    EXPECT_EQ(failure(), nullptr);
    EXPECT_TRUE(focusInScanArea());
    // A refused code must be dropped, not kept back. If it were queued, it would turn up in the
    // sale here, once the message no longer blocks the scan area.
    EXPECT_EQ(rows(), std::vector<std::string>{}) << "nothing scanned over the message came in later";
    scanAndSettle(kTea);
    EXPECT_TRUE(waitFor([this] { return rows().size() == 1; }));
}

// One rule for every dialog over the checkout: a code scanned while it is
// open (characters, then Enter, at a scanner's speed) is refused with a
// notice, or taken by the dialog where it reads the scanner itself (the
// product finder's search field). It never reaches the sale, neither then
// nor after the dialog, and keys left over when the dialog closes never
// start the next scan.
TEST_F(CheckOutPageTest, ACodeScannedOverAnyDialogNeverReachesTheSale) {
    using test::burst, test::returnKey, test::send;
    const auto press = [this](ActionGroupButton::Button which) { page->purchase()->actions()->button(which)->click(); };
    // Each entry opens its dialog and returns it, waiting where the dialog comes up later.
    // readsScanner selects the expectation: true means the dialog's own field takes the code,
    // false means the page refuses it with a notice.
    const struct {
        const char* name;
        std::function<ModalDialog*()> openIt;
        bool readsScanner;
    } cases[] = {
        {"cash",
         [&] {
             page->purchase()->processCheckout()->checkOutButton()->click();
             EXPECT_TRUE(waitFor([] { return openDialog<SelectPaymentMethodDialog>() != nullptr; }));
             settleUi();
             openDialog<SelectPaymentMethodDialog>()->tiles().front()->click();
             EXPECT_TRUE(waitFor([] { return openDialog<CashMethodDialog>() != nullptr; }));
             return openDialog<CashMethodDialog>();
         },
         false},
        {"quantity",
         [&] {
             // Opened directly on the first cart row with a callback that does nothing, so closing
             // the dialog cannot alter the sale.
             return ChangeQuantityDialog::open(page, page->cubit().state().cartItems.front()->product(), 1,
                                               [](auto) {});
         },
         false},
        {"price", [&] { return ChangePriceDialog::open(page, page->cubit().state().cartItems.front(), [](auto) {}); },
         false},
        {"product finder",
         [&] {
             press(ActionGroupButton::findProduct);
             EXPECT_TRUE(waitFor([] { return openDialog<SearchProductDialog>() != nullptr; }));
             return openDialog<SearchProductDialog>();
         },
         true},
        {"held cart's question",
         [&] {
             // The question appears only because the setup below leaves both a held cart and a row
             // in the sale.
             press(ActionGroupButton::reserved);
             EXPECT_TRUE(waitFor([this] { return page->purchase()->heldCart()->dialog() != nullptr; }));
             return page->purchase()->heldCart()->dialog();
         },
         false},
        {"failure",
         [&] {
             scanAndSettle("123456789");
             EXPECT_TRUE(waitFor([] { return failure() != nullptr; }));
             return static_cast<ModalDialog*>(failure());
         },
         false},
    };
    // The cash dialog reads its payment method; nothing is paid here.
    open();
    // A held cart waits and the sale has a row: the held-cart button asks first.
    scanAndSettle(kRice);
    // Holding the rice empties the cart and sets reserved. The tea scanned afterwards is the
    // single row that every case starts from and must leave behind.
    press(ActionGroupButton::reserved);
    ASSERT_TRUE(waitFor([this] { return page->cubit().state().reserved && rows().empty(); }));
    scanAndSettle(kTea);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Checked at the start of each case, so that a row left over from one dialog is not blamed
        // on the next.
        ASSERT_EQ(rows(), std::vector<std::string>{kTea});
        QPointer<ModalDialog> dialog = c.openIt();
        ASSERT_NE(dialog, nullptr);
        settleUi();

        // Characters and Enter are sent together as one burst, because the speed is part of what
        // marks the input as a scan.
        send(burst(QString::fromStdString(kRice)) + returnKey());
        settleUi();
        if (c.readsScanner) {
            // The finder is meant to receive the code, so here a refusal notice would be the
            // mistake.
            EXPECT_EQ(page->body()->refusal(), nullptr);
            EXPECT_EQ(qobject_cast<SearchProductDialog*>(dialog.data())->searchController()->text(),
                      QString::fromStdString(kRice))
                << "the finder searches for the scanned code";
        } else {
            BaseDialog* refusal = page->body()->refusal();
            ASSERT_NE(refusal, nullptr) << "the cashier sees the scan was not taken";
            EXPECT_TRUE(refusal->isVisible());
            EXPECT_TRUE(
                textsOf(refusal).contains(QString::fromStdString(S::current().inf_pos_scan_refused_dialog_open())))
                << textsOf(refusal).toStdString();
            if (std::string(c.name) == "cash") {
                test::saveOverPng(stage.window(), refusal, QStringLiteral("check_out_page_scan_refused"));
            }
            refusal->closeButton()->click();
            settleUi();
        }
        // The refusal's own closing must not take the dialog under it along.
        ASSERT_FALSE(dialog.isNull());
        EXPECT_FALSE(dialog->hasEnded()) << "the scanner's Enter pressed none of the dialog's buttons";
        // A code cut short: the dialog closes before its Enter.
        send(burst(QStringLiteral("49")));
        // Ends the dialog without a result while the two characters just sent still lack their
        // Enter.
        dialog->finish(std::nullopt);
        settleUi();
        // The cash case started a payment with the check-out button, and that payment ends only
        // after its dialog has closed. The other dialogs meet the second condition at once.
        ASSERT_TRUE(waitFor([this] { return focusInScanArea() && !page->cubit().paymentRunning(); }));
        settleUi();
        // If "49" stayed in the scan area, the next tea code would be read with those two digits
        // in front and would not be found.
        EXPECT_EQ(page->body()->scanArea()->pendingText(), QString());
        EXPECT_EQ(rows(), std::vector<std::string>{kTea}) << "the refused code came in after the dialog";

        scanAndSettle(kTea);
        ASSERT_TRUE(waitFor([this] { return rows().size() == 2; })) << "the next scan is whole";
        // Removes the tea just scanned, which stands at the front, so that the next case again
        // starts with a single row.
        page->cubit().removeCartItem(page->cubit().state().cartItems.front());
        settleUi();
    }
}

TEST_F(CheckOutPageTest, AMemberWithNegotiatedPricesIsToldOfThemOneNoticeAtATime) {
    open();
    scanAndSettle(kTea);
    // The second tea makes three rows of two products. A notice for each row would give three,
    // while the test expects two.
    scanAndSettle(kTea);
    scanAndSettle(kRice);
    scanAndSettle(kMember);
    // The notice names the product by its 25-character name and shows the negotiated price with a
    // thousands separator, so 9500 in the database reads 9,500.
    const QString first = QString::fromStdString(S::current().strategy_product_noti("静岡のお茶 500ml", "800"));
    const QString second = QString::fromStdString(S::current().strategy_product_noti("新潟のお米 5kg", "9,500"));
    // The rows were rewritten in the cart's order, rice on top: one notice a product.
    std::vector<QString> seen;
    // The next notice is waited for because it may come up only after the one before it has
    // closed. Its texts are kept for the order check after the loop.
    for (int shown = 0; shown < 2; ++shown) {
        BaseDialog* open = nullptr;
        ASSERT_TRUE(waitFor([&] { return (open = notice()) != nullptr; })) << "notice " << shown;
        seen.push_back(textsOf(open));
        EXPECT_FALSE(focusInScanArea()) << "the notice holds the focus";
        open->closeButton()->click();
        settleUi();
    }
    EXPECT_EQ(notice(), nullptr) << "one notice a product";
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].contains(second)) << seen[0].toStdString();
    EXPECT_TRUE(seen[1].contains(first)) << seen[1].toStdString();
    EXPECT_TRUE(focusInScanArea()) << "after the last notice the scanner is heard again";
    // The list of negotiated items is cleared once all of them have been told, so nothing is left
    // that could bring the notices up again.
    EXPECT_FALSE(page->cubit().state().strategyItems);
    // The member changed once, although two notices were shown for it.
    EXPECT_EQ(page->cubit().state().customerChanges, 1u);
    scanAndSettle(kRice);
    EXPECT_EQ(rows().front(), kRice);
}

TEST_F(CheckOutPageTest, AStaffCardChangesTheNameUnderTheClockWithoutANotice) {
    open();
    scanAndSettle(kTea);
    // Uses scan() without settling, because the overlay has to be seen while the login is still
    // running. Settling first could let it come and go unnoticed.
    scan(test::kManagerCode);
    EXPECT_TRUE(waitFor([this] { return page->loadingLayer()->isVisible(); })) << "the login takes a second";
    CheckOutAppBarTrailing* trailing = page->appBar()->content()->trailing();
    ASSERT_TRUE(waitFor([&] { return trailing->cashierName() == QStringLiteral("店長"); }));
    settleUi();
    EXPECT_FALSE(page->loadingLayer()->isVisible());
    EXPECT_EQ(notice(), nullptr);
    EXPECT_EQ(failure(), nullptr);
    // The counter shows that the card was taken as exactly one change of cashier, not merely that
    // the name reads differently.
    EXPECT_EQ(page->cubit().state().cashierChanges, 1u);
    EXPECT_EQ(rows(), std::vector<std::string>{kTea}) << "the sale stays";
    EXPECT_TRUE(focusInScanArea());
}

// Return and the main menu button leave at once with an empty cart, and ask first with rows.
TEST_F(CheckOutPageTest, LeavingWithRowsAsksFirst) {
    // confirm matters only where there are rows, since an empty cart leads to no question. Both
    // ways out must behave alike, so each appears with an empty cart, with a refusal and with a
    // confirmation.
    const struct {
        const char* name;
        bool withRows;
        bool confirm;
        bool viaMainMenu;
        bool leaves;
    } cases[] = {
        {"Return, empty cart", false, false, false, true},
        {"Main menu, empty cart", false, false, true, true},
        {"Return with rows, staying", true, false, false, false},
        {"Return with rows, confirmed", true, true, false, true},
        {"Main menu with rows, staying", true, false, true, false},
        {"Main menu with rows, confirmed", true, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets a new page. The ones that leave destroy theirs, and the ones that stay
        // pop it at the end of the loop.
        open();
        if (c.withRows) scanAndSettle(kTea);
        QAbstractButton* way = c.viaMainMenu ? page->purchase()->actions()->button(ActionGroupButton::mainMenu)
                                             : page->appBar()->content()->returnButton();
        way->click();
        settleUi();
        if (c.withRows) {
            ConfirmDialog* asked = question();
            ASSERT_NE(asked, nullptr);
            EXPECT_TRUE(
                textsOf(asked).contains(QString::fromStdString(S::current().your_order_information_will_be_deleted())));
            if (std::string(c.name) == "Return with rows, staying") {
                test::saveOverPng(stage.window(), asked, QStringLiteral("check_out_page_leave_question"));
            }
            (c.confirm ? asked->buttons()->confirmButton() : asked->buttons()->returnButton())->click();
            settleUi();
            EXPECT_EQ(question(), nullptr);
        }
        if (c.leaves) {
            ASSERT_TRUE(onMenu());
            // The page may be deleted only after the menu has become current, so the event loop
            // gets a turn before the QPointer is checked.
            settleUi();
            EXPECT_TRUE(page.isNull()) << "the page and its sale are gone";
        } else {
            EXPECT_EQ(navigator->currentPage(), page.data());
            EXPECT_EQ(rows(), std::vector<std::string>{kTea});
            EXPECT_TRUE(focusInScanArea());
            // Popping through the navigator skips the question, which makes it a quick way to
            // clear the page before the next case.
            navigator->pop();
            settleUi();
        }
    }
}

// Leaving within the held-cart button's half second holds the sale first,
// whichever way the page goes; nothing asks to drop it.
TEST_F(CheckOutPageTest, LeavingWhileTheHeldCartButtonWaitsHoldsTheSale) {
    enum class Way { back, mainMenu, closed };
    const struct {
        const char* name;
        Way way;
    } cases[] = {
        {"Return", Way::back},
        {"Main menu", Way::mainMenu},
        {"the page closed", Way::closed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the cart held by the case before, so that the count of 1 below can only come from
        // this one. The link rows go before the carts they belong to.
        exec("DELETE FROM reserved_product_link; DELETE FROM reserved");
        open();
        scanAndSettle(kTea);
        scanAndSettle(kRice);
        QAbstractButton* held = page->purchase()->actions()->button(ActionGroupButton::reserved);
        // Starts the button's half-second wait. Nothing is settled after the click, because the
        // page has to be left before that time is up.
        QTest::mouseClick(held, Qt::LeftButton, {}, held->rect().center());
        switch (c.way) {
            case Way::back:
                page->appBar()->content()->returnButton()->click();
                break;
            case Way::mainMenu:
                page->purchase()->actions()->button(ActionGroupButton::mainMenu)->click();
                break;
            case Way::closed:
                // Destroys the page without going through either button, so the sale has to be
                // held even when the page just goes away.
                delete page.data();
                break;
        }
        EXPECT_EQ(question(), nullptr) << "a sale being held is not offered to be dropped";
        // Looks in the database and not in the page's state, because by now the page may no longer
        // exist.
        ASSERT_TRUE(waitFor([this] { return count("reserved") == 1; }));
        EXPECT_EQ(count("reserved_product_link"), 2) << "both rows are held";
        if (c.way != Way::closed) {
            ASSERT_TRUE(onMenu());
            settleUi();
        }
        EXPECT_TRUE(page.isNull());
        // Returns to the root page whichever way the case went; where the page was deleted
        // directly, there may be nothing left to pop.
        while (navigator->pop()) {}
        settleUi();
    }
}

// A payment holds the sale: Return and the main menu neither leave nor offer to drop it.
TEST_F(CheckOutPageTest, WhileAPaymentRunsThePageStays) {
    open();
    scanAndSettle(kTea);
    // Started on the cubit itself, so the payment runs with no dialog in front and the two buttons
    // can be pressed directly.
    page->cubit().startPayment();
    settleUi();
    ASSERT_TRUE(page->cubit().paymentRunning());
    for (QAbstractButton* way : {page->appBar()->content()->returnButton(),
                                 page->purchase()->actions()->button(ActionGroupButton::mainMenu)}) {
        way->click();
        settleUi();
        EXPECT_EQ(question(), nullptr);
        EXPECT_EQ(navigator->currentPage(), page.data());
    }
    EXPECT_EQ(rows(), std::vector<std::string>{kTea});

    // Once the payment has let the sale go, leaving asks again.
    page->cubit().endPayment(false);
    settleUi();
    page->appBar()->content()->returnButton()->click();
    settleUi();
    ASSERT_NE(question(), nullptr);
    // Declines the question, so the test ends with the page still open and TearDown() pops it.
    question()->buttons()->returnButton()->click();
    settleUi();
}

// A scan while the payment method is chosen is refused with a notice: it
// never waits for the payment to land in the next sale.
TEST_F(CheckOutPageTest, AScanWhileThePaymentMethodIsChosenIsRefused) {
    open();
    scanAndSettle(kTea);
    page->purchase()->processCheckout()->checkOutButton()->click();
    ASSERT_TRUE(waitFor([] { return openDialog<SelectPaymentMethodDialog>() != nullptr; }));
    settleUi();
    scanAndSettle(kRice);
    // An Enter that reached the focused tile would have chosen a payment method and closed the
    // selection.
    ASSERT_NE(openDialog<SelectPaymentMethodDialog>(), nullptr) << "the scanner's Enter chose nothing";
    ASSERT_NE(page->body()->refusal(), nullptr);
    page->body()->refusal()->closeButton()->click();
    settleUi();
    EXPECT_EQ(rows(), std::vector<std::string>{kTea});

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // The payment begins with the check-out button and not with the chosen method, so cancelling
    // the selection must end it before the scan area can take codes again.
    EXPECT_TRUE(waitFor([this] { return focusInScanArea() && !page->cubit().paymentRunning(); }));
    settleUi();
    EXPECT_EQ(rows(), std::vector<std::string>{kTea}) << "the refused scan never came in";
    scanAndSettle(kTea);
    EXPECT_TRUE(waitFor([this] { return rows().size() == 2; })) << "the scan area reads its own keys again";
}

TEST_F(CheckOutPageTest, TheButtonsWithoutAnActionChangeNothing) {
    open();
    scanAndSettle(kTea);
    ActionGroupButton* actions = page->purchase()->actions();
    for (auto inert : {ActionGroupButton::leaflets, ActionGroupButton::clear, ActionGroupButton::confirmOrder}) {
        SCOPED_TRACE(inert);
        actions->button(inert)->click();
        settleUi();
        EXPECT_EQ(rows(), std::vector<std::string>{kTea});
        EXPECT_EQ(openDialog<ModalDialog>(), nullptr);
        EXPECT_EQ(navigator->currentPage(), page.data());
    }
    // The hide button is inert as well: the profit display stays visible after a click.
    page->purchase()->currentProfit()->hideButton()->click();
    settleUi();
    EXPECT_TRUE(page->purchase()->currentProfit()->isVisible());
    // The buttons that open something are live.
    for (auto acting :
         {ActionGroupButton::findProduct, ActionGroupButton::findCustomer, ActionGroupButton::flyer,
          ActionGroupButton::priceNegotiation, ActionGroupButton::reserved, ActionGroupButton::mainMenu}) {
        EXPECT_TRUE(actions->button(acting)->isEnabled()) << acting;
    }
    // Nine squares a tenth of the row wide, a hundredth apart, in one row.
    const int side = actions->width() / 10;
    // In a row 1,000 pixels wide, each side is 100 and each gap 10, so nine buttons and eight gaps
    // take 980 pixels and fit on one line.
    for (int i = 0; i < ActionGroupButton::kCount; ++i) {
        QAbstractButton* button = actions->button(static_cast<ActionGroupButton::Button>(i));
        EXPECT_EQ(button->size(), QSize(side, side)) << i;
        if (i > 0) {
            QAbstractButton* before = actions->button(static_cast<ActionGroupButton::Button>(i - 1));
            // QRect::right() is the last pixel inside the rectangle, hence the extra 1. A button
            // at 0 that is 100 wide has right() 99; with the next one at 110, the gap is 110 - 99
            // - 1 = 10.
            EXPECT_EQ(button->x() - before->geometry().right() - 1, actions->width() / 100) << i;
            EXPECT_EQ(button->y(), before->y());
        }
    }
    QTabBar* tabs = page->purchase()->tabs();
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("契約単価"));
    EXPECT_EQ(tabs->count(), 2);
}

TEST_F(CheckOutPageTest, APriceNegotiatedOnThePageReachesTheCartAndTheContractTab) {
    // Marks all products as open to negotiation before the page reads any of them, so that the
    // form can offer the rice.
    exec("UPDATE products SET price_info_is_negotiation = true");
    open();
    ActionGroupButton* actions = page->purchase()->actions();
    // Without a member the button only says to scan one.
    actions->button(ActionGroupButton::priceNegotiation)->click();
    settleUi();
    BaseDialog* scanMember = notice();
    ASSERT_NE(scanMember, nullptr);
    EXPECT_TRUE(textsOf(scanMember).contains(QString::fromStdString(S::current().inf_pos_004())));
    scanMember->closeButton()->click();
    settleUi();
    EXPECT_TRUE(focusInScanArea());

    scanAndSettle(kMember);
    // Closes whatever notices the scan brought, which may be none, since the form cannot be
    // reached while one is open. The same is done after the rice, whose negotiated price can bring
    // a notice too.
    while (BaseDialog* told = notice()) {
        told->closeButton()->click();
        settleUi();
    }
    scanAndSettle(kRice);
    while (BaseDialog* told = notice()) {
        told->closeButton()->click();
        settleUi();
    }
    ContractUnitPriceView* tab = page->purchase()->contractPrices();
    ASSERT_NE(tab, nullptr);
    // These are the two seeded prices. The tab lists what the member has negotiated, whether or
    // not the product is in the cart: no tea was scanned here.
    ASSERT_EQ(tab->lineCount(), 2) << "the member's contract prices";

    // The same button as before, but now the sale has a member, so it opens the form in place of
    // the notice.
    actions->button(ActionGroupButton::priceNegotiation)->click();
    settleUi();
    auto* form = openDialog<NegotiatingInfoForm>();
    ASSERT_NE(form, nullptr);
    QTest::mouseClick(form->productSearch()->field(), Qt::LeftButton);
    ListSearchProductResult* popup = form->productSearch()->popup();
    ASSERT_NE(popup, nullptr);
    QTest::keyClicks(popup->list()->searchField()->editor(), QString::fromStdString(kRice));
    // The search delivers its result later than the typing, and rowAt(0) is the rice only once the
    // list has narrowed to a single row.
    ASSERT_TRUE(waitFor([popup] { return popup->list()->rowCount() == 1; }));
    QTest::mouseClick(popup->list()->rowAt(0), Qt::LeftButton);
    settleUi();
    // The action button is needed twice: here, before the keypad is used for the price, and again
    // after the digits, upon which the form closes.
    form->actionButton()->click();
    for (const QChar key : QStringLiteral("9000")) form->keypad()->key(QString(key))->click();
    form->actionButton()->click();
    ASSERT_TRUE(waitFor([] { return openDialog<NegotiatingInfoForm>() == nullptr; }));
    settleUi();
    BaseDialog* saved = notice();
    ASSERT_NE(saved, nullptr);
    saved->closeButton()->click();
    settleUi();

    // The rice row is negotiated, and the tab shows the price first at once.
    const CartItem& rice = page->cubit().state().cartItems.front();
    EXPECT_EQ(rice->product()->code(), kRice);
    // The row was already in the cart with the older price of 9,500. It must take the new 9,000
    // without being scanned again.
    EXPECT_EQ(rice->kind(), CartItemKind::strategy);
    EXPECT_EQ(rice->priceNoTax(), 9000);
    // Still two lines: the new rice price replaces the old one and does not add a third line, and
    // the rice now stands at index 0.
    ASSERT_EQ(tab->lineCount(), 2);
    EXPECT_EQ(tab->nameAt(0), QStringLiteral("お米"));
    EXPECT_EQ(tab->priceAt(0), QStringLiteral("9,000"));
    EXPECT_TRUE(focusInScanArea());
    test::saveOverPng(stage.window(), page, QStringLiteral("check_out_page_negotiated"));
}

// A cart row's options negotiate the row's product for the sale's member.
TEST_F(CheckOutPageTest, ARowsPriceNegotiationOpensTheFormOnItsProduct) {
    exec("UPDATE products SET price_info_is_negotiation = true");
    open();
    // The member has to be known before the row's option is used, because a price is negotiated
    // for a particular member.
    scanAndSettle(kMember);
    scanAndSettle(kRice);
    while (BaseDialog* told = notice()) {
        told->closeButton()->click();
        settleUi();
    }
    GridTableView* grid = page->purchase()->cartView()->table()->tableView();
    // visualRect() gives the cell's place in viewport coordinates, so the click goes to the
    // viewport and not to the grid widget around it.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 1)).center());
    settleUi();
    auto* options = openDialog<ProductActionOptions>();
    ASSERT_NE(options, nullptr);
    options->button(ProductActionOption::negotiation)->click();
    settleUi();
    auto* form = openDialog<NegotiatingInfoForm>();
    ASSERT_NE(form, nullptr);
    // The form takes up the row's product some time after it opens, so the test waits for a
    // selection before reading its code.
    ASSERT_TRUE(waitFor([form] { return form->cubit().state().selectedProduct != nullptr; }));
    EXPECT_EQ(form->cubit().state().selectedProduct->code(), kRice);
    test::saveOverPng(stage.window(), page, QStringLiteral("check_out_page_row_negotiation"));
    form->closeButton()->click();
    ASSERT_TRUE(waitFor([] { return openDialog<NegotiatingInfoForm>() == nullptr; }));
    settleUi();
    EXPECT_TRUE(focusInScanArea());
    // Closing the form without a price leaves the row as it was and adds none.
    EXPECT_EQ(rows(), std::vector<std::string>{kRice});
}

// The statistics row shows the sale's member's figures; the flyer button opens
// the flyer dialog, after which the next scan lands without a click.
TEST_F(CheckOutPageTest, TheFiguresFollowTheMemberAndTheFlyerButtonOpensTheFlyers) {
    // The user id 7 is the seeded member's, so these figures must appear only after that member
    // has been scanned.
    exec(
        "INSERT INTO revenue_stat (user_id, revenue, profit, profit_percent, to_store, refund, type) VALUES"
        " (7, 88000, 9680, 11, 4, 0, 'monthly')");
    open();
    PaymentRevenueStat* figures = page->purchase()->revenueStat();
    EXPECT_EQ(figures->memberName(), QString());
    scanAndSettle(kMember);
    settleUi();
    EXPECT_EQ(figures->memberName(), QStringLiteral("山田花子"));
    // The revenue is shown as plain digits, without the separators used for prices, whereas the
    // percentage gets its sign added.
    EXPECT_EQ(figures->figure(PaymentRevenueStat::monthly, PaymentRevenueStat::revenue), QStringLiteral("88000"));
    EXPECT_EQ(figures->profitPercent(PaymentRevenueStat::monthly), QStringLiteral("11%"));
    test::saveOverPng(stage.window(), page, QStringLiteral("check_out_page_member_figures"));

    QAbstractButton* flyer = page->purchase()->actions()->button(ActionGroupButton::flyer);
    ASSERT_TRUE(flyer->isEnabled());
    QTest::mouseClick(flyer, Qt::LeftButton);
    FlyerDialog* dialog = nullptr;
    // Waits until the flyers have finished loading as well, so that the close button is pressed on
    // a dialog at rest.
    ASSERT_TRUE(waitFor([&] { return (dialog = openDialog<FlyerDialog>()) != nullptr && !dialog->showsSpinner(); }));
    QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
    settleUi();
    EXPECT_EQ(openDialog<FlyerDialog>(), nullptr);
    EXPECT_TRUE(focusInScanArea());
    scanAndSettle(kTenPercentOnTea);
    EXPECT_NE(failure(), nullptr) << "the scan reached the sale: a coupon without its product is refused";
}

// Whatever the database does, the page ends usable: the overlay gone and err_com_007 shown, no SQL.
TEST_F(CheckOutPageTest, ADatabaseThatFailsEndsWithTheOverlayGoneAndTheServersMessage) {
    // Every breaking statement has its counterpart, so the renamed table is back before the next
    // case begins. Renaming keeps the rows, and the tea can be found again afterwards.
    const struct {
        const char* name;
        std::string breakIt;
        std::string mendIt;
        bool atStartUp;
    } cases[] = {
        {"the register cannot be read at start-up", "ALTER TABLE pos RENAME TO pos_gone",
         "ALTER TABLE pos_gone RENAME TO pos", true},
        {"the products cannot be read at a scan", "ALTER TABLE products RENAME TO products_gone",
         "ALTER TABLE products_gone RENAME TO products", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // open() does not fit here: it expects a cashier after the start-up and a page without
        // trouble, while this start-up is meant to fail.
        if (c.atStartUp) {
            exec(c.breakIt);
            page = new CheckOutPage(scope.checkOut);
            navigator->pushPage(page);
        } else {
            open();
            // Broken only after the start-up has succeeded, so the failure belongs to the scan
            // alone.
            exec(c.breakIt);
            scan(kTea);
        }
        AlertDialogWidget* shown = nullptr;
        ASSERT_TRUE(waitFor([&] { return (shown = failure()) != nullptr; }));
        settleUi();
        EXPECT_EQ(shown->message(), QString::fromStdString(S::current().err_com_007()));
        // The overlay is checked apart from isLoading: the state could be right while the layer
        // still covered the page and blocked the cashier.
        EXPECT_FALSE(page->loadingLayer()->isVisible());
        EXPECT_FALSE(page->cubit().state().isLoading);
        shown->closeButton()->click();
        settleUi();
        EXPECT_TRUE(focusInScanArea());

        // The same page goes on after the repair. Even when its start-up failed, a scan must work
        // without opening the page again.
        exec(c.mendIt);
        scanAndSettle(kTea);
        EXPECT_EQ(rows().front(), kTea) << "mended, the next scan is rung up";
        EXPECT_EQ(failure(), nullptr);
        navigator->pop();
        settleUi();
    }
}

}  // namespace
}  // namespace pos
