// The cart table's cells, colours and sizes over fixed carts (no database):
// what each row kind shows in each column, as the cashier reads it.
#include "presentation/pages/check_out/cart/cart_table.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QPersistentModelIndex>
#include <QVBoxLayout>

#include "application/sale/coupon_cart_fixtures.h"
#include "design_system_widgets/design_system_fixture.h"
#include "presentation/pages/check_out/cart/cart_data_source.h"
#include "presentation/pages/check_out/cart/cart_row_cell.h"
#include "presentation/pages/check_out/cart/cart_table_manager.h"
#include "presentation/shared_feature/table2/grid_header_row.h"
#include "presentation/shared_feature/table2/grid_table_view.h"
#include "utils/theme/app_colors.h"

namespace pos {
namespace {

using testing::changed;
using testing::couponFor;
using testing::makeCoupon;
using testing::plain;
using testing::renumbered;
using testing::strategy;

// The values are the column positions that cellView() and the view's model take, so their order
// must match that of the table's columns. The loops over all cells run from kIndex to kDelete, 0
// to 6, and miss a column added outside that range.
enum Column { kIndex, kName, kTax, kPrice, kQuantity, kTotal, kDelete };

// A product of the master with its 14-character name.
std::shared_ptr<const ProductDto> product(const std::string& code, const std::string& name, int64_t price,
                                          int64_t tax = 10, std::optional<bool> selfMedication = std::nullopt) {
    auto p = std::make_shared<ProductDto>();
    p->idRM = testing::idOf(code);
    p->codeRM = code;
    p->name14RM = name;
    p->name25RM = name + " 25";
    p->priceRM = price;
    p->taxPercentageRM = tax;
    p->isPharmacyRM = selfMedication;
    return p;
}

std::shared_ptr<const CouponDto> amountCoupon(const std::string& code, double yen) {
    return makeCoupon({code, CouponType::amount, yen, {}});
}
std::shared_ptr<const CouponDto> percentCoupon(const std::string& code, double percent) {
    return makeCoupon({code, CouponType::percentage, percent, {}});
}

bool isRed(const QColor& color) { return color == AppColors::color(AppColors::red); }

// The cart table over a fixed cart, 800 wide and 21 x 30 high.
class CartTableTest : public test::DesignSystemTest {
protected:
    // Builds a new manager, source, window and table for the cart and replaces the former ones, so
    // one test can call it for case after case. The view and its model belong to one table and
    // must be fetched again after each call. Adding the table to the window's layout makes it a
    // child of the window, so `table` is a plain pointer without ownership.
    CartTable* show(const Cart& cart, QSize size = QSize(800, 630)) {
        manager = std::make_shared<CartTableManager>(CartTable::columns(size.width()), cart);
        source = std::make_shared<CartDataSource>(manager);
        stage = std::make_unique<test::Stage>(size);
        auto* layout = new QVBoxLayout(stage->window());
        layout->setContentsMargins(0, 0, 0, 0);
        table = new CartTable(source, [](const CellTapDetails&) {});
        layout->addWidget(table);
        stage->show();
        source->setSizeUnit(size.width() / 80.0);
        return table;
    }
    const CartCellView& cell(int row, Column column) { return source->cellView(row, column); }
    QString text(int row, Column column) { return cell(row, column).text(); }

    // Members are destroyed in reverse order of declaration, so the stage with its table goes
    // first, then the fixture's hold on the source, then that on the manager. Moving these lines
    // would change that order.
    std::shared_ptr<CartTableManager> manager;
    std::shared_ptr<CartDataSource> source;
    std::unique_ptr<test::Stage> stage;
    CartTable* table = nullptr;
};

// Tea (self-medication) with a 150.5 yen coupon, soap with a 10 % coupon, rice
// with a 300 yen coupon, newest first.
Cart mixedCart() {
    // Each coupon stands directly above the product it belongs to: rows 0, 2 and 4 are coupons,
    // rows 1, 3 and 5 are tea, soap and rice. The products also cover a self-medication flag that
    // is true, false and unset, and the tax rates 10 and 8.
    const auto tea = product("4901234567894", "風邪薬 顆粒", 1000, 10, true);
    const auto soap = product("4900000000001", "薬用石けん", 1980, 10, false);
    const auto rice = product("4909876543210", "新潟産こしひかり", 10000, 8);
    return renumbered({couponFor(-1, amountCoupon("30000000000000042", 150.5)), plain(tea),
                       couponFor(-1, percentCoupon("30000000000000041", 10)), plain(soap),
                       couponFor(-1, amountCoupon("30000000000000043", 300)), plain(rice)});
}

TEST_F(CartTableTest, EveryCellOfAMixedCartReadsAsTheCashierSeesIt) {
    show(mixedCart());
    // Ten percent of the soap's 1,980 is 198, the total of row 2, while the price cell there keeps
    // the percentage. The tea coupon's 150.5 becomes 151 in both cells. The totals of the product
    // rows stay at 1,980 and 10,000, as the deduction stands in the coupon row.
    const struct {
        int row;
        Column column;
        const char* text;
    } cells[] = {
        // The newest row counts every row below it, coupon rows too.
        {0, kIndex, "6"},
        {1, kIndex, "5"},
        {5, kIndex, "1"},
        {0, kName, "クーポン30000000000000042"},
        {1, kName, "風邪薬 顆粒"},
        {5, kName, "新潟産こしひかり"},
        {1, kTax, "10%"},
        {5, kTax, "8%"},
        {0, kTax, "-"},
        // A coupon's face value: yen rounded half up, or the percentage.
        {0, kPrice, "- 151"},
        {2, kPrice, "- 10%"},
        {4, kPrice, "- 300"},
        {1, kPrice, "1,000"},
        {5, kPrice, "10,000"},
        {1, kQuantity, "1"},
        {0, kQuantity, "1"},
        // What each coupon takes off its own product row.
        {0, kTotal, "- 151"},
        {2, kTotal, "- 198"},
        {4, kTotal, "- 300"},
        {3, kTotal, "1,980"},
        {5, kTotal, "10,000"},
    };
    for (const auto& c : cells) {
        EXPECT_EQ(text(c.row, c.column), QString::fromUtf8(c.text)) << "row " << c.row << " column " << c.column;
    }
    for (int row : {0, 2, 4}) {
        EXPECT_TRUE(isRed(*cell(row, kName).lines.at(0).style.color)) << row;
        EXPECT_TRUE(isRed(*cell(row, kPrice).lines.at(0).style.color)) << row;
        EXPECT_TRUE(isRed(*cell(row, kTotal).lines.at(0).style.color)) << row;
    }
    for (int row = 0; row < 6; ++row) EXPECT_TRUE(cell(row, kDelete).bin) << row;
    EXPECT_TRUE(cell(1, kName).selfMedicationBadge);
    EXPECT_FALSE(cell(3, kName).selfMedicationBadge) << "flag false";
    EXPECT_FALSE(cell(5, kName).selfMedicationBadge) << "flag absent";

    // The badge is drawn after the name in the theme's primary colour.
    GridTableView* view = table->tableView();
    // Grabs just the name cell of a row and counts the pixels that equal the primary colour
    // exactly. Blended edge pixels do not match, so the check asks for more than 20 hits rather
    // than a precise badge area, and for none at all on the soap row.
    const auto primaryPixels = [&](int row) {
        const QRect area = view->visualRect(view->model()->index(row, kName));
        const QImage picture = view->viewport()->grab(area).toImage();
        int count = 0;
        for (int x = 0; x < picture.width(); ++x) {
            for (int y = 0; y < picture.height(); ++y) count += picture.pixel(x, y) == AppColors::primary ? 1 : 0;
        }
        return count;
    };
    EXPECT_GT(primaryPixels(1), 20);
    EXPECT_EQ(primaryPixels(3), 0);
    // The bin is drawn in every row's last cell.
    for (int row = 0; row < 6; ++row) {
        const QImage bin = view->viewport()->grab(view->visualRect(view->model()->index(row, kDelete))).toImage();
        int dark = 0;
        for (int x = 0; x < bin.width(); ++x) {
            for (int y = 0; y < bin.height(); ++y) dark += qGray(bin.pixel(x, y)) < 96 ? 1 : 0;
        }
        EXPECT_GT(dark, 20) << row;
    }
    test::savePng(stage->window(), QStringLiteral("cart_table_mixed"));
}

TEST_F(CartTableTest, NumbersCountEveryRowFromTheOldest) {
    const auto a = product("4900000000011", "A", 100);
    const auto b = product("4900000000012", "B", 200);
    const auto newest = product("4900000000013", "C", 300);
    // A row's number is the cart size minus its position: in the five-row case row 0 reads 5 and
    // row 4 reads 1, and coupon rows take numbers as products do. The empty cart has no text to
    // compare but must still give a model without rows.
    const struct {
        const char* name;
        Cart cart;
        std::vector<QString> numbers;
    } cases[] = {
        {"one coupon over the newest",
         renumbered({couponFor(-1, amountCoupon("X1", 10)), plain(newest), plain(b), plain(a)}),
         {"4", "3", "2", "1"}},
        {"two coupons over the newest",
         renumbered({couponFor(-1, amountCoupon("X1", 10)), couponFor(-1, percentCoupon("X2", 5)), plain(newest),
                     plain(b), plain(a)}),
         {"5", "4", "3", "2", "1"}},
        {"a coupon in the middle",
         renumbered({plain(newest), couponFor(-1, amountCoupon("X1", 10)), plain(b), plain(a)}),
         {"4", "3", "2", "1"}},
        {"empty", {}, {}},
    };
    for (const auto& c : cases) {
        show(c.cart);
        std::vector<QString> numbers;
        for (int row = 0; row < static_cast<int>(c.cart.size()); ++row) numbers.push_back(text(row, kIndex));
        EXPECT_EQ(numbers, c.numbers) << c.name;
        EXPECT_EQ(table->tableView()->model()->rowCount(), static_cast<int>(c.cart.size())) << c.name;
    }
}

// The two lines of a price cell as "text~" (struck through), "text!" (red) or plain.
std::vector<std::string> priceLines(const CartCellView& cell) {
    std::vector<std::string> lines;
    for (const auto& line : cell.lines) {
        std::string text = line.text.toStdString();
        if (line.struckOut) text += "~";
        if (line.style.color && isRed(*line.style.color)) text += "!";
        lines.push_back(text);
    }
    return lines;
}

TEST_F(CartTableTest, ThePriceCellTakesTheFirstFormThatApplies) {
    const auto tea = product("4901234567894", "緑茶", 1000);
    const auto other = product("4900000000099", "麦茶", 1000);
    // The negotiated form comes before the hand-changed one, and that before the plain list price.
    // The second argument of changed() comes off the list price: 1,000 less 100 gives 900, and
    // less -500 gives 1,500. A negotiated row in the cart puts another row of the same product
    // into the negotiated form too, but with 1,000 there, neither the negotiated 800 nor the
    // hand-changed 900.
    const struct {
        const char* name;
        Cart cart;
        int row;
        std::vector<std::string> lines;
    } cases[] = {
        {"list price", renumbered({plain(tea)}), 0, {"1,000"}},
        {"lowered by hand", renumbered({changed(tea, 100)}), 0, {"1,000~", "900!"}},
        {"raised by hand: a negative staff discount", renumbered({changed(tea, -500)}), 0, {"1,000~", "1,500!"}},
        {"negotiated", renumbered({strategy(800, tea)}), 0, {"1,000~", "（契)800!"}},
        {"a plain row beside a negotiated row of its product",
         renumbered({plain(tea), strategy(800, tea)}),
         0,
         {"1,000~", "（契)1,000!"}},
        {"the negotiated form before the hand-changed one",
         renumbered({changed(tea, 100), strategy(800, tea)}),
         0,
         {"1,000~", "（契)1,000!"}},
        {"another product's negotiated row changes nothing",
         renumbered({plain(other), strategy(800, tea)}),
         0,
         {"1,000"}},
        {"large amounts are grouped",
         renumbered({changed(product("4900000000098", "金", 1234567), 1)}),
         0,
         {"1,234,567~", "1,234,566!"}},
    };
    for (const auto& c : cases) {
        show(c.cart);
        EXPECT_EQ(priceLines(cell(c.row, kPrice)), c.lines) << c.name;
    }
}

TEST_F(CartTableTest, RowsAreColouredByKindAndTheSelectionInHalfTransparentRed) {
    const auto tea = product("4901234567894", "緑茶", 1000);
    const auto rice = product("4909876543210", "米", 2000);
    show(renumbered(
        {strategy(800, tea), plain(rice), couponFor(-1, amountCoupon("X1", 10)), plain(product("4", "x", 5))}));
    EXPECT_EQ(source->rowColor(0), QColor(Qt::white)) << "negotiated";
    EXPECT_EQ(source->rowColor(1).alpha(), 0) << "plain";
    EXPECT_EQ(source->rowColor(2).alpha(), 0) << "coupon";

    manager->setSelectedItem(manager->data()[1]);
    table->redrawRows();
    EXPECT_EQ(source->rowColor(1), AppColors::withOpacity(AppColors::red, 0.5));
    GridTableView* view = table->tableView();
    const QRect area = view->visualRect(view->model()->index(1, kName));
    // The point two pixels in from the cell's corner is meant to hit background rather than text.
    // Half-opaque red over white leaves the red channel high and pulls green and blue well down
    // from 255, so limits are used in place of one exact colour.
    const QColor drawn = view->viewport()->grab(area).toImage().pixelColor(2, 2);
    EXPECT_GT(drawn.red(), 200);
    EXPECT_LT(drawn.green(), 190);
    EXPECT_LT(drawn.blue(), 190);
    test::savePng(stage->window(), QStringLiteral("cart_table_selected"));

    // The selection follows the row the cashier tapped, not its position.
    Cart moved = renumbered({plain(product("5", "new", 1)), strategy(800, tea), plain(rice)});
    // The rice, built anew by plain(rice), goes from row 1 to row 2 in a cart of another length.
    // Row 1 now holds the negotiated tea and must be white again, so a selection kept by position
    // would fail here.
    manager->update(moved);
    EXPECT_EQ(source->rowColor(1), QColor(Qt::white));
    EXPECT_EQ(source->rowColor(2), AppColors::withOpacity(AppColors::red, 0.5));
}

TEST_F(CartTableTest, EachTextIsShapedOncePerValueNotAtEveryPaint) {
    Cart rows;
    for (int i = 0; i < 25; ++i) {
        // Adding i to 10 keeps the suffix at two digits, so the codes are distinct and equally
        // long. Names and prices differ from row to row as well, so a text shaped for one row
        // cannot serve as another's name or price.
        rows.push_back(plain(product("49000000001" + std::to_string(10 + i), "商品" + std::to_string(i), 100 + i)));
    }
    show(ReMatchId::rematchIndexWithId(rows));
    GridTableView* view = table->tableView();
    const auto* cells = dynamic_cast<const CartRowCell*>(view->itemDelegate());
    ASSERT_NE(cells, nullptr);
    // Grabbing the viewport renders it at once, without waiting for a paint event. The picture is
    // discarded, as only the delegate's counter matters here.
    const auto paint = [&] { (void)view->viewport()->grab(); };
    paint();
    const int shown = cells->shapedTexts();
    EXPECT_GT(shown, 0);
    paint();
    EXPECT_EQ(cells->shapedTexts(), shown) << "a repaint of the same rows";

    // A scanned row on top moves the others down with the texts they had:
    // only the new row's own texts are new (its number, name, price and
    // amount; its tax and quantity are shown already).
    rows.insert(rows.begin(), plain(product("4900000000300", "新しい商品", 777)));
    manager->update(ReMatchId::rematchIndexWithId(rows));
    paint();
    EXPECT_GT(cells->shapedTexts(), shown);
    EXPECT_LE(cells->shapedTexts(), shown + 4);

    // Another width cuts the texts anew.
    const int before = cells->shapedTexts();
    stage->window()->resize(1000, 630);
    QCoreApplication::processEvents();
    paint();
    EXPECT_GT(cells->shapedTexts(), before + 20);
}

// The made-up row drawn ahead of the first scan is drawn where no one sees
// it: the rows, their cells and the pixels on screen stay what they were,
// and the first row scanned after it shows its own texts.
TEST_F(CartTableTest, TheRowDrawnAheadOfTheFirstScanLeavesTheTableAsItWas) {
    for (const Cart& cart : {Cart{}, mixedCart()}) {
        SCOPED_TRACE(cart.size());
        show(cart);
        GridTableView* view = table->tableView();
        const QImage before = view->viewport()->grab().toImage();
        const int rows = view->model()->rowCount();
        table->warmUp();
        EXPECT_EQ(view->model()->rowCount(), rows);
        EXPECT_EQ(manager->data().size(), cart.size());
        // Compared pixel by pixel with the picture taken before warmUp(), so even a trace of the
        // made-up row in the viewport fails the test.
        EXPECT_EQ(view->viewport()->grab().toImage(), before);

        Cart scanned = cart;
        scanned.insert(scanned.begin(), plain(product("4900000000300", "新しい商品", 777)));
        manager->update(ReMatchId::rematchIndexWithId(scanned));
        (void)view->viewport()->grab();
        EXPECT_EQ(text(0, kName), QStringLiteral("新しい商品"));
        // The new top row's number equals the cart size, 1 over the empty cart and 7 over the
        // mixed one, so a made-up row that was still counted would show here.
        EXPECT_EQ(text(0, kIndex), QString::number(scanned.size()));
    }
}

TEST_F(CartTableTest, TwentyRowsFitUnderTheHeaderAndColumnsTakeTheirShares) {
    Cart rows;
    for (int i = 0; i < 25; ++i) rows.push_back(plain(product("49000000001" + std::to_string(10 + i), "品", 100)));
    // The height of 630 makes 21 strips of 30, one for the header and twenty for rows. That leaves
    // a viewport of 600, whose last pixel, 599, falls in row 19 counted from 0. Five of the 25
    // rows stay out of view.
    show(ReMatchId::rematchIndexWithId(rows), QSize(800, 630));
    GridTableView* view = table->tableView();
    EXPECT_EQ(table->headerRow()->height(), 30);
    EXPECT_EQ(view->rowHeight(0), 30);
    EXPECT_EQ(view->rowAt(view->viewport()->height() - 1), 19) << "the twentieth row is the last in view";
    std::vector<int> widths;
    for (int column = 0; column < 7; ++column) widths.push_back(view->columnWidth(column));
    // As percentages of 800 these are 5, 44, 6, 13, 6, 13 and 8. They add up to 95, so 40 pixels
    // of the width belong to no column.
    EXPECT_EQ(widths, (std::vector<int>{40, 352, 48, 104, 48, 104, 64}));

    // A new list of rows keeps the sizes of the table as it is.
    stage->window()->resize(1000, 840);
    QCoreApplication::processEvents();
    manager->update(renumbered({plain(product("4900000000200", "品", 100))}));
    // After the resize the name column is 44 % of 1,000 and a row is 840 / 21 = 40 high. The
    // update to a single row must neither bring back the first sizes nor stretch the row.
    EXPECT_EQ(view->columnWidth(kName), 440);
    EXPECT_EQ(view->rowHeight(0), 40);
}

// What the table's model told its view about one new list of rows: row
// ranges as (first, last).
struct ModelNews {
    // The defaults let a case name just the news it expects. Fields left out compare as zero or
    // empty, so news of another kind fails the comparison too.
    int resets = 0;
    std::vector<std::pair<int, int>> inserted = {};
    std::vector<std::pair<int, int>> removed = {};
    std::vector<std::pair<int, int>> changed = {};

    bool operator==(const ModelNews&) const = default;
};

// GoogleTest uses this operator to print both sides of a failed comparison, for example "resets 0
// inserted: 0-0 removed: changed: 2-2".
std::ostream& operator<<(std::ostream& out, const ModelNews& news) {
    const auto ranges = [&out](const char* what, const std::vector<std::pair<int, int>>& all) {
        out << " " << what << ":";
        for (const auto& [first, last] : all) out << " " << first << "-" << last;
    };
    out << "resets " << news.resets;
    ranges("inserted", news.inserted);
    ranges("removed", news.removed);
    ranges("changed", news.changed);
    return out;
}

class CartModelTest : public CartTableTest {
protected:
    // Shows `cart` with every cell worked out and drawn, then listens to the model.
    void showWatched(const Cart& cart) {
        // The order matters. Every cell is worked out and drawn first, so that anything kept per
        // cell can go stale in the update under test; the signals are connected last, so that
        // building the table is not recorded as news.
        show(cart);
        touchEveryCell();
        QAbstractItemModel* model = table->tableView()->model();
        // Checks the model's consistency as it changes; the Fatal mode aborts the test program on
        // a violation instead of only logging it.
        tester =
            std::make_unique<QAbstractItemModelTester>(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        // Assigning clears the record for the next case but leaves the member vectors where they
        // are, so the references that the range() listeners hold stay valid.
        news = ModelNews();
        const auto range = [](std::vector<std::pair<int, int>>& into) {
            return [&into](const QModelIndex&, int first, int last) { into.emplace_back(first, last); };
        };
        QObject::connect(model, &QAbstractItemModel::modelReset, model, [this] { ++news.resets; });
        QObject::connect(model, &QAbstractItemModel::rowsInserted, model, range(news.inserted));
        QObject::connect(model, &QAbstractItemModel::rowsRemoved, model, range(news.removed));
        QObject::connect(model, &QAbstractItemModel::dataChanged, model,
                         [this](const QModelIndex& from, const QModelIndex& to) {
                             news.changed.emplace_back(from.row(), to.row());
                         });
    }
    void touchEveryCell() {
        for (int row = 0; row < static_cast<int>(manager->data().size()); ++row) {
            for (int column = kIndex; column <= kDelete; ++column) (void)source->cellView(row, column);
        }
        (void)table->tableView()->viewport()->grab();
    }
    // The table shows what a table made afresh over the same rows shows.
    void expectAsIfShownAfresh(const std::string& name) {
        // The 800 must match the width that show() uses by default, and the size unit is copied
        // below, so that the fresh source works with the same measures. A difference then comes
        // from how the shown table reached its present cart, not from its size.
        auto freshManager = std::make_shared<CartTableManager>(CartTable::columns(800), manager->data());
        CartDataSource fresh(freshManager);
        fresh.setSizeUnit(source->sizeUnit());
        EXPECT_EQ(source->rows(), fresh.rows()) << name;
        const int rows = static_cast<int>(manager->data().size());
        EXPECT_EQ(table->tableView()->model()->rowCount(), rows) << name;
        for (int row = 0; row < rows; ++row) {
            for (int column = kIndex; column <= kDelete; ++column) {
                const CartCellView& shown = source->cellView(row, column);
                const CartCellView& wanted = fresh.cellView(row, column);
                EXPECT_TRUE(shown.lines == wanted.lines && shown.alignment == wanted.alignment &&
                            shown.selfMedicationBadge == wanted.selfMedicationBadge && shown.bin == wanted.bin)
                    << name << ": row " << row << " column " << column << " shows \"" << shown.text().toStdString()
                    << "\", afresh \"" << wanted.text().toStdString() << "\"";
            }
        }
        freshManager->dispose();
    }

    // As a member of the derived class, the tester is destroyed before the base's stage, table and
    // source.
    std::unique_ptr<QAbstractItemModelTester> tester;
    ModelNews news;
};

TEST_F(CartModelTest, EachChangeOfTheCartTellsTheViewOnlyTheRowsItChanged) {
    const auto a = product("4900000000011", "A", 100);
    const auto b = product("4900000000012", "B", 200);
    const auto c = product("4900000000013", "C", 300);
    const auto d = product("4900000000014", "D", 400);
    const auto tenPercent = percentCoupon("30000000000000041", 10);
    const auto fifty = amountCoupon("30000000000000042", 50);
    // Removed rows are given by their old positions, inserted and changed ones by positions in the
    // new cart. Numbers count from the bottom, so a row added on top renumbers no other, while a
    // deletion renumbers the rows above it. Replacing C at 300 by D at 400 under the 10 % coupon
    // moves the deduction from 30 to 40, so both rows change; tripling C's quantity leaves it at
    // 30, so only the product row does.
    const struct {
        const char* name;
        Cart before;
        Cart after;
        // A reset is expected when the two carts have no row in common or the new one is empty.
        // Filling an empty cart is an insertion instead, and the same rows again must give no
        // news.
        ModelNews news;
    } cases[] = {
        {"a scan into an empty cart", {}, renumbered({plain(a)}), {.inserted = {{0, 0}}}},
        {"a scan on top",
         renumbered({plain(b), plain(a)}),
         renumbered({plain(c), plain(b), plain(a)}),
         {.inserted = {{0, 0}}}},
        {"the top row deleted",
         renumbered({plain(c), plain(b), plain(a)}),
         renumbered({plain(b), plain(a)}),
         {.removed = {{0, 0}}}},
        // The row above takes the number of the row that went.
        {"a row in the middle deleted",
         renumbered({plain(c), plain(b), plain(a)}),
         renumbered({plain(c), plain(a)}),
         {.removed = {{1, 1}}, .changed = {{0, 0}}}},
        {"a quantity changed",
         renumbered({plain(c), plain(b), plain(a)}),
         renumbered({plain(c), plain(b, 2), plain(a)}),
         {.changed = {{1, 1}}}},
        {"a price changed by hand",
         renumbered({plain(c), plain(b), plain(a)}),
         renumbered({plain(c), changed(b, 50), plain(a)}),
         {.changed = {{1, 1}}}},
        // B's own row now shows its list price struck through.
        {"a negotiated row of a product in the cart",
         renumbered({plain(c), plain(b), plain(a)}),
         renumbered({strategy(150, b), plain(c), plain(b), plain(a)}),
         {.inserted = {{0, 0}}, .changed = {{2, 2}}}},
        {"a coupon over the newest row",
         renumbered({plain(c), plain(b)}),
         renumbered({couponFor(-1, fifty), plain(c), plain(b)}),
         {.inserted = {{0, 0}}}},
        // The coupon row is the one it was; the 10 % it takes off is of another price.
        {"another product under a percentage coupon",
         renumbered({couponFor(-1, tenPercent), plain(c), plain(b)}),
         renumbered({couponFor(-1, tenPercent), plain(d), plain(b)}),
         {.changed = {{0, 0}, {1, 1}}}},
        {"a quantity under a percentage coupon, which takes its part off one unit",
         renumbered({couponFor(-1, tenPercent), plain(c), plain(b)}),
         renumbered({couponFor(-1, tenPercent), plain(c, 3), plain(b)}),
         {.changed = {{1, 1}}}},
        {"the same rows again", renumbered({plain(c), plain(b)}), renumbered({plain(c), plain(b)}), {}},
        {"a held cart brought back", renumbered({plain(c), plain(b)}), renumbered({plain(d), plain(a)}), {.resets = 1}},
        {"a new sale", renumbered({plain(c), plain(b)}), {}, {.resets = 1}},
    };
    for (const auto& test : cases) {
        showWatched(test.before);
        manager->update(test.after);
        // The order in which changed rows are reported is left open, so the record is sorted to
        // match the ascending expected lists. Their grouping still counts: 0-0 and 1-1 do not
        // equal 0-1.
        std::sort(news.changed.begin(), news.changed.end());
        EXPECT_EQ(news, test.news) << test.name;
        // The signals alone would not reveal a cell kept from the old cart, so the contents are
        // compared as well.
        expectAsIfShownAfresh(test.name);
    }
}

TEST_F(CartModelTest, AScannedRowGoesOnTopAndTheRowsUnderItStayWhatTheyWere) {
    Cart rows;
    for (int i = 0; i < 25; ++i) {
        rows.push_back(plain(product("49000000001" + std::to_string(10 + i), "商品" + std::to_string(i), 100 + i)));
    }
    showWatched(ReMatchId::rematchIndexWithId(rows));
    // The cashier tapped the fourth row; the view holds on to it too.
    manager->setSelectedItem(manager->data()[3]);
    // A persistent index is shifted by the model's insert notices but becomes invalid on a reset,
    // so it ends at row 6 only if the three scans were reported as insertions above it.
    const QPersistentModelIndex held(table->tableView()->model()->index(3, kName));
    const GridRow underIt = source->rows()[3];

    for (int scan = 0; scan < 3; ++scan) {
        rows.insert(rows.begin(), plain(product("49000000003" + std::to_string(10 + scan), "新", 500 + scan)));
        manager->update(ReMatchId::rematchIndexWithId(rows));
    }
    EXPECT_EQ(news, (ModelNews{.inserted = {{0, 0}, {0, 0}, {0, 0}}}));
    EXPECT_EQ(held.row(), 6);
    EXPECT_EQ(source->rowColor(6), CartDataSource::selectionColor());
    EXPECT_EQ(source->rowColor(3).alpha(), 0);
    // Before the scans the tapped row read 25 - 3 = 22, and after them it reads 28 - 6 = 22.
    EXPECT_EQ(text(6, kIndex), QStringLiteral("22")) << "a row keeps its number when rows come on top";
    EXPECT_EQ(text(0, kIndex), QStringLiteral("28"));
    EXPECT_EQ(source->rows()[6].cell("name")->value, underIt.cell("name")->value);
    expectAsIfShownAfresh("three scans");

    // Drawn, the new top row is there and the tapped row still stands out.
    GridTableView* view = table->tableView();
    const QImage picture = view->viewport()->grab().toImage();
    const QRect tapped = view->visualRect(view->model()->index(6, kName));
    EXPECT_GT(picture.pixelColor(tapped.topLeft() + QPoint(2, 2)).red(), 200);
    EXPECT_LT(picture.pixelColor(tapped.topLeft() + QPoint(2, 2)).green(), 190);
}

}  // namespace
}  // namespace pos
