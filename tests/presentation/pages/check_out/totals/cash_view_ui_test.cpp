// The totals panel over the real checkout holder and a store's database: the
// seven figures of a sale as the cashier reads them, and each row redrawn
// only when its own figure changes.
#include "presentation/pages/check_out/totals/cash_view.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QVBoxLayout>

#include "presentation/pages/check_out/cart_ui_fixture.h"
#include "presentation/pages/check_out/totals/cash_view_content.h"
#include "presentation/pages/check_out/totals/cash_view_row.h"
#include "support/layout_requests.h"
#include "utils/theme/app_colors.h"

namespace pos {
namespace {

const std::string kTea = "4901234567894";    // 1,000 yen, 10 %
const std::string kRice = "4909876543210";   // 10,000 yen, 8 %
// These three prices sit at the edges of the point rule, one point for each full 100 yen: just
// below one point, exactly one, and just below two.
const std::string k99 = "4900000000099";     // 99 yen, 8 %
const std::string k100 = "4900000000100";    // 100 yen, 8 %
const std::string k199 = "4900000000199";    // 199 yen, 8 %
const std::string kLarge = "4900001234567";  // 1,234,567 yen, 10 %
const std::string kTenPercentOnTea = "30000000000000001";
const std::string kFiveHundredOnTea = "30000000000000003";

using Figure = CashViewContent::Figure;

class CashViewTest : public test::CartUiTest {
public:
    void SetUp() override {
        CartUiTest::SetUp();
        // A product given without a rate is taxed at 10 %; the 8 % ones name theirs. Both tax rows
        // can thus be filled from one catalogue.
        product(101, kTea, 1000);
        product(102, kRice, 10000, 8);
        product(103, k99, 99, 8);
        product(104, k100, 100, 8);
        product(105, k199, 199, 8);
        product(106, kLarge, 1234567);
        coupon(41, kTenPercentOnTea, CouponType::percentage, 10, {kTea});
        coupon(43, kFiveHundredOnTea, CouponType::amount, 500, {kTea});
        start();
    }

    // Call once per test, since the window takes one top-level layout. The panel shows whatever
    // the cart holds by then, so a test may scan before or after it.
    CashView* showPanel() {
        auto* panel = new CashView(*checkOut);
        auto* layout = new QVBoxLayout(stage.window());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(panel);
        stage.show();
        return panel;
    }
    // The seven values top to bottom.
    static std::vector<std::string> figures(const CashView* panel) {
        std::vector<std::string> values;
        // Walks the enum from 0 up to figureCount, so the values come in the order of Figure, and
        // expected lists must be written in that order.
        for (int figure = 0; figure < Figure::figureCount; ++figure) {
            values.push_back(panel->content()->row(static_cast<Figure>(figure))->valueText().toStdString());
        }
        return values;
    }
    // Changes the first product row with this code and lets the checkout settle. Coupon rows are
    // passed over before their product is looked at. It returns right after the update, so the
    // loop does not go on over a cart that has just changed, and a code without a row fails the
    // test.
    void setQuantity(const std::string& code, int64_t quantity) {
        for (const auto& row : cart()) {
            if (!row->isCoupon() && row->product()->code() == code) {
                checkOut->updateQuantity(row->copyWith({.quantity = quantity}));
                settle();
                return;
            }
        }
        FAIL() << "no row of " << code;
    }

    test::Stage stage{QSize(520, 320)};
};

// A sale rung up while the panel is shown, and its seven figures: items,
// tax 10 %, tax 8 %, coupons, points, total after coupons, final bill.
struct FiguresCase {
    const char* name;
    // Runs while the panel is already on screen, so the figures must arrive through updates and
    // not through the panel's first drawing.
    std::function<void(CashViewTest&)> ring;
    // The texts as drawn, grouping commas included, such as "2,645".
    std::vector<const char*> figures;
};

// GoogleTest finds this by argument lookup and prints the case's name in a failure message;
// without it the struct would be dumped as raw bytes.
void PrintTo(const FiguresCase& c, std::ostream* out) { *out << c.name; }

// The base fixture is already a GoogleTest test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class CashViewFiguresTest : public CashViewTest, public ::testing::WithParamInterface<FiguresCase> {};

TEST_P(CashViewFiguresTest, ShowsTheFiguresOfTheCheckoutsCart) {
    const FiguresCase& c = GetParam();
    CashView* panel = showPanel();
    c.ring(*this);
    // Turned into std::string so that the texts are compared and not their addresses.
    EXPECT_EQ(figures(panel), std::vector<std::string>(c.figures.begin(), c.figures.end()));
    // Row 7 is always row 6 plus both taxes.
    const auto number = [&](Figure f) { return panel->content()->row(f)->valueText().remove(',').toLongLong(); };
    // The commas are taken out before the text is read as a number, so "2,645" becomes 2645,
    // checked against 2400 + 245 + 0.
    EXPECT_EQ(number(Figure::finalBill), number(Figure::totalBill) + number(Figure::tax10) + number(Figure::tax8));
}

INSTANTIATE_TEST_SUITE_P(
    Sales, CashViewFiguresTest,
    ::testing::Values(FiguresCase{"empty", [](CashViewTest&) {}, {"0", "0", "0", "0", "0", "0", "0"}},
                      // 3 x 1,000 less 100 and 500 on one unit. The tax takes that unit after its coupons by the
                      // pricing rules' own order (500 off, then 10 %: 450), so the final bill is not the total's tax.
                      FiguresCase{"three of a product with two coupons",
                                  [](CashViewTest& sale) {
                                      sale.scan(kTea);
                                      // Tax counts two units at 1,000 and one at 450, so 10 % of
                                      // 2,450 is 245. The total takes 100 and 500 off 3,000, which
                                      // leaves 2,400, hence 24 points and a final bill of 2,645.
                                      sale.setQuantity(kTea, 3);
                                      sale.scan(kTenPercentOnTea);
                                      sale.scan(kFiveHundredOnTea);
                                  },
                                  {"3", "245", "0", "600", "24", "2,400", "2,645"}},
                      FiguresCase{"99 yen earns no point",
                                  [](CashViewTest& sale) { sale.scan(k99); },
                                  {"1", "0", "8", "0", "0", "99", "107"}},
                      FiguresCase{"100 yen earns one",
                                  [](CashViewTest& sale) { sale.scan(k100); },
                                  {"1", "0", "8", "0", "1", "100", "108"}},
                      FiguresCase{"199 yen earns one",
                                  [](CashViewTest& sale) { sale.scan(k199); },
                                  {"1", "0", "16", "0", "1", "199", "215"}},
                      FiguresCase{"a coupon lowers the total and the points by its value",
                                  [](CashViewTest& sale) {
                                      // The coupon brings tea down to 500, taxed 50, and rice adds
                                      // 800. The total is 11,000 - 500 = 10,500, which gives 105
                                      // points and a final bill of 11,350.
                                      sale.scan(kTea);
                                      sale.scan(kRice);
                                      sale.scan(kFiveHundredOnTea);
                                  },
                                  {"2", "50", "800", "500", "105", "10,500", "11,350"}},
                      FiguresCase{"large amounts are grouped by three digits",
                                  [](CashViewTest& sale) { sale.scan(kLarge); },
                                  {"1", "123,457", "0", "0", "12,345", "1,234,567", "1,358,024"}},
                      FiguresCase{"a removed product takes its coupons' value along",
                                  [](CashViewTest& sale) {
                                      sale.scan(kRice);
                                      sale.scan(kTea);
                                      sale.scan(kFiveHundredOnTea);
                                      // Newest product first with its coupon above it, the rows
                                      // are coupon, tea, rice, so index 1 is the tea. Its coupon
                                      // must go too, or the coupon figure would still read 500.
                                      sale.checkOut->removeCartItem(sale.cart().at(1));
                                      sale.settle();
                                  },
                                  {"1", "0", "800", "0", "100", "10,000", "10,800"}}),
    [](const ::testing::TestParamInfo<FiguresCase>& param) {
        std::string name = param.param.name;
        // GoogleTest accepts only letters, digits and underscores in a case name, so "100 yen
        // earns one" becomes "100_yen_earns_one". Names must stay distinct after this change. The
        // cast is needed because isalnum is undefined for negative char values.
        for (char& ch : name) {
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return name;
    });

TEST_F(CashViewTest, RowsAreLabelledAndRedrawnOnlyWhenTheirFigureChanges) {
    // Scanned before the panel exists, so the first check covers the figures it starts with, not
    // an update.
    scan(kTea);
    CashView* panel = showPanel();
    EXPECT_EQ(panel->content()->row(Figure::totalBill)->valueText(), QStringLiteral("1,000"))
        << "a panel made during a sale starts from its cart";
    const struct {
        Figure figure;
        const char* label;
        QRgb colour;
    } rows[] = {
        {Figure::numberOfItems, "点数", AppColors::darkTeal},
        {Figure::tax10, "税率10％", AppColors::darkTeal},
        {Figure::tax8, "税率8％", AppColors::darkTeal},
        {Figure::coupon, "割引", AppColors::red},
        {Figure::point, "今回ご買上ポイント", AppColors::darkTeal},
        {Figure::totalBill, "小計", AppColors::darkTeal},
        {Figure::finalBill, "現計", AppColors::primary},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(panel->content()->row(row.figure)->label(), QString::fromUtf8(row.label));
        EXPECT_EQ(panel->content()->row(row.figure)->labelColor(), AppColors::color(row.colour)) << row.label;
    }

    // Counts are taken as a baseline, because the first drawing of the rows may have raised them
    // already.
    std::vector<int> before;
    for (int f = 0; f < Figure::figureCount; ++f)
        before.push_back(panel->content()->row(static_cast<Figure>(f))->redraws());
    scan(kTea);  // a second 10 % product: nothing at 8 %, no coupon
    std::vector<int> redrawn;
    for (int f = 0; f < Figure::figureCount; ++f) {
        redrawn.push_back(panel->content()->row(static_cast<Figure>(f))->redraws() -
                          before[static_cast<std::size_t>(f)]);
    }
    // In the order of Figure: items go from 1 to 2, 10 % tax from 100 to 200, points from 10 to
    // 20, the total from 1,000 to 2,000 and the final bill from 1,100 to 2,200. The 8 % tax and
    // the coupons stay at 0 and must not be redrawn.
    EXPECT_EQ(redrawn, (std::vector<int>{1, 1, 0, 0, 1, 1, 1}));

    scan(kFiveHundredOnTea);
    test::savePng(stage.window(), QStringLiteral("cash_view"));
}

TEST_F(CashViewTest, ANewFigureRedrawsItsBoxWithoutLayingThePanelOutAgain) {
    scan(kTea);
    CashView* panel = showPanel();
    // Lets the first layout finish before places are recorded and requests are watched, so that
    // only the later scans can add to the count.
    QCoreApplication::processEvents();
    std::vector<QRect> places;
    for (QWidget* widget : panel->findChildren<QWidget*>()) places.push_back(widget->geometry());
    test::LayoutRequests requests;
    requests.watchAll(stage.window());

    // From four digits to seven.
    scan(kLarge);
    scan(kRice);
    QCoreApplication::processEvents();
    // Goods come to 1,000 + 1,234,567 + 10,000 = 1,245,567; 10 % tax on tea and the large item is
    // 123,557 and 8 % on rice is 800.
    EXPECT_EQ(panel->content()->row(Figure::finalBill)->valueText(), QStringLiteral("1,369,924"));
    EXPECT_EQ(requests.count, 0);
    std::vector<QRect> now;
    for (QWidget* widget : panel->findChildren<QWidget*>()) now.push_back(widget->geometry());
    // Comparing whole lists also catches a child widget that was added or removed, not just one
    // that moved or changed size.
    EXPECT_EQ(now, places);
    test::savePng(stage.window(), QStringLiteral("cash_view_large"));
}

}  // namespace
}  // namespace pos
