// The cart view over the real checkout holder and a store's database: the
// banner and the table follow the sale one way, the two delete dialogs take
// off the row the cashier saw, and a tap highlights a row.
#include "presentation/pages/check_out/cart/check_out_cart_view.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QTest>
#include <QVBoxLayout>

#include "design_system_widgets/buttons/custom_button.h"
#include "design_system_widgets/dialogs/confirm_dialog.h"
#include "design_system_widgets/dialogs/dialog_button_row.h"
#include "domain/dtos/coupon_dto.h"
#include "domain/entities/coupon_cart_item.h"
#include "presentation/pages/check_out/cart/cart_data_source.h"
#include "presentation/pages/check_out/cart/cart_table.h"
#include "presentation/pages/check_out/cart/cart_table_manager.h"
#include "presentation/pages/check_out/cart/delete_coupon_dialog.h"
#include "presentation/pages/check_out/cart/product_text_field.h"
#include "presentation/pages/check_out/cart_ui_fixture.h"
#include "presentation/shared_feature/table2/grid_header_row.h"
#include "presentation/shared_feature/table2/grid_table_view.h"
#include "support/patience.h"

namespace pos {
namespace {

// Products, coupons and the member card all go through the same scan(), so these codes must match
// the ones SetUp stores in the database.
const std::string kTea = "4901234567894";
const std::string kRice = "4909876543210";
const std::string kSoap = "4900000000001";
const std::string kTenPercentOnTea = "30000000000000001";
const std::string kFiveHundredOnTea = "30000000000000003";
const std::string kHalfYenOnRice = "30000000000000002";

// The values are passed as column numbers to the grid's model and to the source's cellView(), so
// their order must follow the table's columns, from 0 for the index to 6 for the bin.
enum Column { kIndex, kName, kTax, kPrice, kQuantity, kTotal, kDelete };

// A row as the tests read it: a product row by its code, a coupon row by its
// coupon's code.
std::string describe(const CartItem& row) {
    // The "coupon " prefix keeps the two kinds of row apart in the expected lists, and the delete
    // test below reads it to know which dialog a row should open.
    if (const auto* coupon = row->asCouponCartItem()) return "coupon " + coupon->coupon()->code();
    return row->product()->code();
}
std::vector<std::string> describe(const Cart& rows) {
    std::vector<std::string> texts;
    for (const auto& row : rows) texts.push_back(describe(row));
    return texts;
}

// Tea (self-medication, 1,000 yen) with a 10 % and a 500 yen coupon of its
// own, rice (10,000 yen, 8 %) with a coupon of 150.5 yen, soap (1,980 yen);
// the cart view in the left half of a 1624 x 824 window.
class CheckOutCartViewTest : public test::CartUiTest {
protected:
    // The products must exist before the UPDATE on id 101 and before the coupons that name their
    // codes. The view is built on the started checkout, and adding it to the layout hands it to
    // the stage's window, so the test does not delete it.
    void SetUp() override {
        CartUiTest::SetUp();
        product(101, kTea, 1000);
        product(102, kRice, 10000, 8);
        product(103, kSoap, 1980);
        exec("UPDATE products SET is_pharma_self_medication = true WHERE id = 101");
        coupon(41, kTenPercentOnTea, CouponType::percentage, 10, {kTea});
        coupon(43, kFiveHundredOnTea, CouponType::amount, 500, {kTea});
        coupon(42, kHalfYenOnRice, CouponType::amount, 150.5, {kRice});
        start();
        auto* layout = new QHBoxLayout(stage.window());
        layout->setContentsMargins(0, 0, 0, 0);
        view = new CheckOutCartView(*checkOut, scope);
        // The view and the empty stretch have the same factor, so they share the 1624 pixels
        // evenly, 812 each.
        layout->addWidget(view, 1);
        layout->addStretch(1);
        stage.show();
    }

    GridTableView* grid() const { return view->table()->tableView(); }
    // The row of the table that shows `description`; -1 when none does.
    int rowOf(const std::string& description) const {
        // The search runs from the top, so of two equal rows the newer one is found. Rows move
        // whenever something is scanned, so a result holds only until the next change of the cart.
        const Cart& rows = view->manager().data();
        for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
            if (describe(rows[static_cast<std::size_t>(i)]) == description) return i;
        }
        return -1;
    }
    void tap(int row, Column column) {
        // A row that was not found (-1) fails here, but the ASSERT leaves just this helper; the
        // calling test goes on and fails at its own checks.
        ASSERT_GE(row, 0);
        const QRect cell = grid()->visualRect(grid()->model()->index(row, column));
        // visualRect() answers in viewport coordinates, so the click has to go to the viewport and
        // not to the grid itself.
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cell.center());
    }
    // Reads what the source hands out for a cell, not what is painted; drawnAt() is the one that
    // looks at pixels.
    QString cellText(int row, Column column) { return view->source().cellView(row, column).text(); }
    // The colour drawn at the left edge of a row's name cell.
    QColor drawnAt(int row) {
        const QRect area = grid()->visualRect(grid()->model()->index(row, kName));
        return grid()->viewport()->grab(area).toImage().pixelColor(2, 2);
    }
    // Low green and blue are required as well, because white (255, 255, 255) would pass a test on
    // red alone.
    static bool reddish(const QColor& c) { return c.red() > 200 && c.green() < 190 && c.blue() < 190; }

    // As a member of the derived fixture, the stage is destroyed before the base's checkOut, which
    // the view holds on to.
    test::Stage stage{QSize(1624, 824)};
    CheckOutCartView* view = nullptr;
};

TEST_F(CheckOutCartViewTest, TheBannerAndTheTableFollowTheSale) {
    EXPECT_EQ(view->banner()->text(), QString());
    EXPECT_EQ(grid()->model()->rowCount(), 0);

    // The order of the scans fixes the rows: a coupon lands over its product, so the five scans
    // give, from the top, the 10 % coupon, tea, soap, the 150.5 yen coupon and rice.
    scan(kRice);
    scan(kHalfYenOnRice);
    scan(kSoap);
    EXPECT_EQ(view->banner()->text(), QStringLiteral("商品 4900000000001")) << "the newest product's name";
    scan(kTea);
    scan(kTenPercentOnTea);
    EXPECT_EQ(view->banner()->text(), QStringLiteral("クーポン30000000000000001")) << "the coupon over the newest";

    // The table shows the checkout's own rows, newest first.
    EXPECT_EQ(describe(view->manager().data()),
              (std::vector<std::string>{"coupon " + kTenPercentOnTea, kTea, kSoap, "coupon " + kHalfYenOnRice, kRice}));
    EXPECT_EQ(view->manager().data(), cart()) << "the very rows of the checkout state";
    EXPECT_EQ(grid()->model()->rowCount(), 5);
    // The index counts from the oldest row, so the top one of five shows 5 and the bottom one 1.
    EXPECT_EQ(cellText(0, kIndex), QStringLiteral("5"));
    // A percentage coupon shows its rate as the price and the yen it takes off as the total: 10 %
    // of tea's 1,000 yen is 100.
    EXPECT_EQ(cellText(0, kPrice), QStringLiteral("- 10%"));
    EXPECT_EQ(cellText(0, kTotal), QStringLiteral("- 100"));
    EXPECT_EQ(cellText(1, kName), QStringLiteral("商品4901234567894"));
    EXPECT_TRUE(view->source().cellView(1, kName).selfMedicationBadge);
    // The coupon is worth 150.5 yen and the cell shows whole yen, with the half going up to 151.
    EXPECT_EQ(cellText(3, kPrice), QStringLiteral("- 151"));
    EXPECT_EQ(cellText(4, kIndex), QStringLiteral("1"));
    EXPECT_EQ(cellText(4, kTax), QStringLiteral("8%"));
    // The five names are rice, its coupon, soap, tea and tea's coupon; the empty text at the start
    // is not counted.
    EXPECT_EQ(view->banner()->redraws(), 5) << "once per new name, not on every state";

    // 200 yen off 1,980 leaves 1,780, and the cell keeps the old price on the line above the new
    // one.
    changePrice(kSoap, 200);
    EXPECT_EQ(cellText(rowOf(kSoap), kPrice), QStringLiteral("1,980\n1,780"));
    // The member has a negotiated price for tea: its row turns white with the contract price.
    sql("INSERT INTO strategy_products (id, created_strategy_user_code, new_price, product_code,"
        " created_strategy_store_code, customer_code, created_time, count, store_id)"
        " VALUES ('7c9e6679-7425-40de-944b-e07fc1f90ae7', $1, 800, $2, 'S001', $3, '2024-02-20 10:00:00', 0, 1)",
        {std::string(kCashierCode), kTea, std::string(kMember)});
    // The contract price has to be in the database before this scan, since it is the member's
    // arrival that brings it to the tea row already in the cart.
    scan(kMember);
    EXPECT_EQ(cellText(rowOf(kTea), kPrice), QStringLiteral("1,000\n（契)800"));
    EXPECT_EQ(view->source().rowColor(rowOf(kTea)), QColor(Qt::white));
    // Soap's price was changed too, yet its row has no colour of its own: white marks the contract
    // price, not just any changed price.
    EXPECT_EQ(view->source().rowColor(rowOf(kSoap)).alpha(), 0);
    test::savePng(stage.window(), QStringLiteral("check_out_cart_view"));

    checkOut->clearCheckOutInfo();
    settle();
    EXPECT_EQ(grid()->model()->rowCount(), 0);
    EXPECT_EQ(view->banner()->text(), QString());
}

// A press on a row's bin, and the button pressed in the dialog it opens.
struct DeleteCase {
    // Also becomes part of the test's name once the spaces are replaced, so it must differ from
    // case to case.
    const char* name;
    // The row to delete, written as describe() gives it.
    std::string row;
    bool confirm;
    // The cart expected afterwards, newest first; for a case that backs out it is the full cart of
    // four rows.
    std::vector<std::string> left;
};

// The test library finds this by argument lookup; without it a failing case would be printed as
// raw bytes.
void PrintTo(const DeleteCase& c, std::ostream* out) { *out << c.name; }

class CheckOutCartDeleteTest : public CheckOutCartViewTest, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(CheckOutCartDeleteTest, TheBinAsksFirstAndTakesOffOnlyWhatTheCashierConfirms) {
    const DeleteCase& c = GetParam();
    // These scans give, from the top, the 500 yen coupon, the 10 % coupon, tea and rice.
    scan(kRice);
    scan(kTea);
    scan(kTenPercentOnTea);
    scan(kFiveHundredOnTea);
    ASSERT_EQ(describe(cart()).size(), 4u);
    // rfind() with position 0 can match at the very start only, which makes it a test for the
    // prefix.
    const bool couponRow = c.row.rfind("coupon ", 0) == 0;

    tap(rowOf(c.row), kDelete);
    QCoreApplication::processEvents();
    if (couponRow) {
        auto* dialog = openDialog<DeleteCouponDialog>();
        ASSERT_NE(dialog, nullptr);
        // A coupon row has a dialog of its own, so the product question must not open beside it.
        EXPECT_EQ(openDialog<ConfirmDialog>(), nullptr);
        if (c.confirm) test::saveOverPng(stage.window(), dialog, QStringLiteral("cart_delete_coupon_dialog"));
        (c.confirm ? dialog->acceptButton() : dialog->closeButton())->click();
    } else {
        auto* dialog = openDialog<ConfirmDialog>();
        ASSERT_NE(dialog, nullptr);
        if (c.confirm) test::saveOverPng(stage.window(), dialog, QStringLiteral("cart_delete_product_dialog"));
        (c.confirm ? dialog->buttons()->confirmButton() : dialog->buttons()->returnButton())->click();
    }
    settle();
    // Asking for the common base finds a dialog of either kind that is still open.
    EXPECT_EQ(openDialog<ModalDialog>(), nullptr);
    EXPECT_EQ(describe(cart()), c.left);
    EXPECT_EQ(describe(view->manager().data()), c.left);
    // The rest is numbered again from the oldest.
    for (int row = 0; row < static_cast<int>(c.left.size()); ++row) {
        // With three rows left the column reads 3, 2, 1 from the top, so no gap remains where a
        // row was taken out.
        EXPECT_EQ(cellText(row, kIndex), QString::number(static_cast<int>(c.left.size()) - row));
    }
}

// Deleting tea takes its two coupons along and leaves rice alone, deleting rice touches none of
// tea's rows, and deleting one coupon leaves both tea and the other coupon.
INSTANTIATE_TEST_SUITE_P(
    Rows, CheckOutCartDeleteTest,
    ::testing::Values(
        DeleteCase{
            "product return", kTea, false, {"coupon " + kFiveHundredOnTea, "coupon " + kTenPercentOnTea, kTea, kRice}},
        DeleteCase{"product with two coupons continue", kTea, true, {kRice}},
        DeleteCase{"product without coupons continue",
                   kRice,
                   true,
                   {"coupon " + kFiveHundredOnTea, "coupon " + kTenPercentOnTea, kTea}},
        DeleteCase{"coupon close",
                   "coupon " + kFiveHundredOnTea,
                   false,
                   {"coupon " + kFiveHundredOnTea, "coupon " + kTenPercentOnTea, kTea, kRice}},
        DeleteCase{"coupon accept", "coupon " + kFiveHundredOnTea, true, {"coupon " + kTenPercentOnTea, kTea, kRice}}),
    [](const ::testing::TestParamInfo<DeleteCase>& param) {
        std::string name = param.param.name;
        for (char& ch : name) {
            // Test names may hold letters, digits and underscores only, so "coupon close" becomes
            // "coupon_close". The cast matters because isalnum() is undefined for negative values.
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return name;
    });

TEST_F(CheckOutCartViewTest, AConfirmedDeleteTakesOffTheRowTheCashierSawWhereverItStandsByThen) {
    scan(kRice);
    scan(kTea);
    tap(rowOf(kRice), kDelete);
    QCoreApplication::processEvents();
    auto* dialog = openDialog<ConfirmDialog>();
    ASSERT_NE(dialog, nullptr);
    // A scan lands while the question is open: every row moves down one place.
    scan(kSoap);
    // Rice was tapped at row 1 and now stands at row 2. A dialog that remembered the position
    // would take off tea, which has moved to row 1.
    ASSERT_EQ(describe(cart()), (std::vector<std::string>{kSoap, kTea, kRice}));
    dialog->buttons()->confirmButton()->click();
    settle();
    EXPECT_EQ(describe(cart()), (std::vector<std::string>{kSoap, kTea}));

    // A row gone before the cashier confirms changes nothing.
    tap(rowOf(kTea), kDelete);
    QCoreApplication::processEvents();
    dialog = openDialog<ConfirmDialog>();
    ASSERT_NE(dialog, nullptr);
    // Row 1 of soap and tea is the tea row the open dialog asks about; it is removed through the
    // checkout, behind the dialog's back.
    checkOut->removeCartItem(cart().at(1));
    settle();
    ASSERT_EQ(describe(cart()), (std::vector<std::string>{kSoap}));
    dialog->buttons()->confirmButton()->click();
    settle();
    EXPECT_EQ(describe(cart()), (std::vector<std::string>{kSoap}));
}

TEST_F(CheckOutCartViewTest, ATappedProductRowStaysHighlightedUntilItsActionsClose) {
    // Keeps what the view hands over, including the callback, so that the test decides when the
    // actions end.
    struct Opened {
        CartItem row;
        std::string member;
        std::function<void()> closed;
    };
    std::vector<Opened> opened;
    // Replaces the real actions with a recorder, so no options dialog opens in this test. The
    // recorder refers to the local vector, so it must not be called once the test has returned.
    view->setProductActions(
        [&opened](const CartItem& row, const std::shared_ptr<const CustomerDto>& member, std::function<void()> closed) {
            opened.push_back({row, member ? member->codeRM.value_or("") : "none", std::move(closed)});
        });
    scan(kRice);
    scan(kTea);
    scan(kTenPercentOnTea);
    scan(kMember);
    const int rice = rowOf(kRice);

    tap(rice, kName);
    // No events are run between the tap and the next two checks, which is why the highlight is set
    // while the actions have not been opened yet.
    EXPECT_TRUE(view->manager().isItemSelected(cart().at(static_cast<std::size_t>(rice))));
    EXPECT_TRUE(opened.empty()) << "the actions open once the highlight is drawn";
    EXPECT_TRUE(reddish(drawnAt(rice)));
    test::savePng(stage.window(), QStringLiteral("check_out_cart_view_selected"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !opened.empty(); }, test::kPatienceMs));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(describe(opened[0].row), kRice);
    EXPECT_EQ(opened[0].member, kMember);
    EXPECT_TRUE(reddish(drawnAt(rice))) << "highlighted while the actions are open";

    // Stands in for the cashier closing the actions; this callback is what clears the highlight,
    // both in the manager and on screen.
    opened[0].closed();
    EXPECT_FALSE(view->manager().isItemSelected(cart().at(static_cast<std::size_t>(rice))));
    EXPECT_FALSE(reddish(drawnAt(rice)));

    // A coupon row is highlighted and opens nothing; a header tap changes nothing.
    const int coupon = rowOf("coupon " + kTenPercentOnTea);
    tap(coupon, kPrice);
    QCoreApplication::processEvents();
    EXPECT_TRUE(reddish(drawnAt(coupon)));
    QTest::mouseClick(view->table()->headerRow(), Qt::LeftButton, {}, QPoint(20, 5));
    QCoreApplication::processEvents();
    EXPECT_TRUE(reddish(drawnAt(coupon)));
    // Still the one entry from the rice row, so neither the coupon tap nor the header tap reached
    // the actions.
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(openDialog<ModalDialog>(), nullptr);
}

}  // namespace
}  // namespace pos
