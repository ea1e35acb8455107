// The checkout page's product finder and member finder over a store's
// database: opened by their buttons, searched by typing, ticked with the
// pointer, and what they answer rung up by the page.
#include <functional>
#include <future>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include "application/sale/sale_db_fixture.h"
#include "design_system_widgets/buttons/custom_button.h"
#include "design_system_widgets/dialogs/base_dialog.h"
#include "design_system_widgets/scan_area/scan_area_widget.h"
#include "design_system_widgets/selection_box.h"
#include "design_system_widgets/table_header_content.h"
#include "design_system_widgets/text_fields/app_text_form_field.h"
#include "design_system_widgets/text_fields/text_editing_controller.h"
#include "infrastructure/data_sources/local_schema.h"
#include "presentation/navigator/navigator.h"
#include "presentation/pages/check_out/page/action_group_button.h"
#include "presentation/pages/check_out/page/alert_dialog_widget.h"
#include "presentation/pages/check_out/page/check_out_page.h"
#include "presentation/pages/check_out/page/purchase_tab_view.h"
#include "presentation/pages/check_out/page/scan_bar_code_area_wrapper.h"
#include "presentation/pages/check_out/search_product/search_product_dialog.h"
#include "presentation/pages/shell_ui_fixture.h"
#include "presentation/shared_feature/member_finder/search_customer_dialog.h"
#include "presentation/shared_feature/table2/base_data_table.h"
#include "presentation/shared_feature/table2/base_pagination_data_grid.h"
#include "presentation/shared_feature/table2/grid_header_row.h"
#include "presentation/shared_feature/table2/table_grid_model.h"

namespace pos {
namespace {

using member_finder::SearchCustomerDialog;

const std::string kTea = "4901234567894";     // 静岡のお茶 500ml, 1,000 yen
const std::string kRice = "4909876543210";    // 新潟のお米 5kg, 10,000 yen
const std::string kCoffee = "4901111111111";  // アイスコーヒー, 150 yen
const std::string kHanako = "20000000000000000001";

// Columns of the product finder's table and of the member finder's.
enum ProductColumn { pSelect, pImage, pCode, pName, pUnit, pPrice, pInventory };
enum MemberColumn { mSelect, mName, mCode, mPhone };

// The checkout page pushed over a main menu on a register in session with the
// cashier (user 1) over a store's database: tea, rice and coffee; 25
// products all named ウーロン茶 (ids 201..225, eleven codes among them); two
// members named 山田, of whom 山田花子 negotiated the tea.
class FindersTest : public test::ShellUiTest {
protected:
    void SetUp() override {
        ShellUiTest::SetUp();
        LocalSchema(registry).prepareHeldCartTables();

        exec(
            "INSERT INTO resources (key, value) VALUES ('hon', '本'), ('fukuro', '袋');"
            "INSERT INTO products (id, code, name_full_size_14, name_full_size_25, price, tax_percentage, quantity,"
            " standard_price, unit_type) VALUES"
            " (101, '" +
            kTea + "', 'お茶', '静岡のお茶 500ml', 1000, 8, 100, 700, 'hon'), (102, '" + kRice +
            "', 'お米', '新潟のお米 5kg', 10000, 8, 12, 8000, 'fukuro'), (103, '" + kCoffee +
            "', 'コーヒー', 'アイスコーヒー', 150, 8, 40, 90, 'hon');"
            "INSERT INTO products (id, code, name_full_size_14, name_full_size_25, price, tax_percentage, quantity,"
            " unit_type) SELECT n, '4902' || lpad((n % 11)::text, 9, '0'), 'ウーロン茶', 'ウーロン茶', 1200, 8, n,"
            " 'hon' FROM generate_series(201, 225) n;"
            "INSERT INTO ranks (id, discount_value, key, name) VALUES (1, 0, 1, 'レギュラー');"
            "INSERT INTO customers (id, code, name, name_kana, phone, point) VALUES"
            " (7, '" +
            kHanako +
            "', '山田花子', 'ヤマダ ハナコ', '09011112222', 120),"
            " (8, '20000000000000000002', '山田太郎', 'ヤマダ タロウ', '09033334444', 0),"
            " (9, '20000000000000000003', '鈴木一郎', 'スズキ イチロウ', '08055556666', 0);"
            "INSERT INTO customers_rank_links (customer_id, rank_id) VALUES (7, 1), (8, 1), (9, 1);"
            "INSERT INTO strategy_products (id, created_strategy_user_code, new_price, product_code,"
            " created_strategy_store_code, customer_code, created_time, count, store_id) VALUES"
            " ('7c9e6679-7425-40de-944b-e07fc1f90ae7', '" +
            test::kCashierCode + "', 800, '" + kTea + "', 'S001', '" + kHanako + "', '2024-02-20 10:00:00', 0, 1)");
        posId = configureRegister();
        openSession();
        service<ActivityLogsService>().update(posId, 1, 1);

        navigator = new Navigator(
            [](const RouteSettings&) {
                auto* menu = new QWidget;
                menu->setObjectName(QStringLiteral("menu"));
                return menu;
            },
            QStringLiteral("MainMenuPage"), stage.window());
        navigator->setGeometry(stage.window()->rect());
        stage.show();
        page = new CheckOutPage(scope.checkOut);
        navigator->pushPage(page);
        EXPECT_TRUE(waitFor([this] { return !page->cubit().state().isLoading && page->cubit().state().cashier; }));
        settleUi();
    }

    void TearDown() override {
        while (navigator && navigator->pop()) {}
        settleUi();
        ShellUiTest::TearDown();
    }

    ActionGroupButton* actions() const { return page->purchase()->actions(); }
    bool focusInScanArea() const { return page->body()->scanArea()->holdsFocus(); }
    std::vector<std::string> rows() const {
        std::vector<std::string> codes;
        for (const CartItem& row : page->cubit().state().cartItems) {
            codes.push_back((row->kind() == CartItemKind::strategy ? "negotiated " : "") + row->product()->code());
        }
        return codes;
    }

    // The finder its action button opens.
    template <typename Dialog>
    Dialog* openFinder(ActionGroupButton::Button action) {
        actions()->button(action)->click();
        QCoreApplication::processEvents();
        auto* dialog = openDialog<Dialog>();
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }
    SearchProductDialog* openProductFinder() { return openFinder<SearchProductDialog>(ActionGroupButton::findProduct); }
    SearchCustomerDialog* openMemberFinder() {
        return openFinder<SearchCustomerDialog>(ActionGroupButton::findCustomer);
    }

    // The cashier's keys into whatever holds the focus: the field cleared, then the term.
    static void type(const QString& term) {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(target, Qt::Key_Backspace);
        // Japanese text arrives as the input method commits it; a scanner's or a keyboard's ASCII as keys.
        for (const QChar ch : term) {
            if (ch.unicode() < 0x80) {
                QTest::keyClick(target, ch.toLatin1());
            } else {
                QInputMethodEvent commit;
                commit.setCommitString(QString(ch));
                QCoreApplication::sendEvent(target, &commit);
            }
        }
    }

    // Waits until the table area shows the outcome of `term`'s search.
    template <typename Dialog>
    void searched(Dialog* dialog, const QString& term) {
        const std::string wanted = term.toStdString();
        ASSERT_TRUE(waitFor([&] {
            if (dialog->cubit().state().query.searchTerm.value_or("") != wanted) return false;
            if (wanted.empty()) return dialog->resultTable()->prompt() != nullptr;
            BaseDataTable* table = dialog->resultTable()->table();
            if (!table) return false;
            const TableLoadStatus status = table->source().status();
            return status != TableLoadStatus::idle && status != TableLoadStatus::loading;
        })) << wanted;
        settleUi();
    }

    // The table area's words: the prompt, "Data is empty" or a failure; empty while the grid is shown.
    template <typename Dialog>
    static QString shownMessage(Dialog* dialog) {
        if (QLabel* prompt = dialog->resultTable()->prompt()) return prompt->text();
        auto* label = qobject_cast<QLabel*>(dialog->resultTable()->table()->shown());
        return label ? label->text() : QString();
    }
    template <typename Dialog>
    static TableGridModel* model(Dialog* dialog) {
        return dialog->resultTable()->table()->grid()->gridModel();
    }
    template <typename Dialog>
    static QStringList column(Dialog* dialog, int index) {
        QStringList cells;
        for (int row = 0; row < model(dialog)->rowCount(); ++row) {
            cells << model(dialog)->index(row, index).data().toString();
        }
        return cells;
    }

    // The tick box of the row at `row` as the grid shows it.
    template <typename Dialog>
    static SelectionBox* box(Dialog* dialog, int row) {
        BaseDataGrid* grid = dialog->resultTable()->table()->grid();
        return qobject_cast<SelectionBox*>(grid->tableView()->indexWidget(grid->gridModel()->index(row, 0)));
    }
    template <typename Dialog>
    void tick(Dialog* dialog, int row) {
        SelectionBox* target = box(dialog, row);
        ASSERT_NE(target, nullptr) << "row " << row;
        QTest::mouseClick(target, Qt::LeftButton);
        settleUi();
    }
    // The row of the product `code` or of the member named `name`; -1 when not listed.
    template <typename Dialog>
    static int rowOf(Dialog* dialog, int columnIndex, const QString& value) {
        return static_cast<int>(column(dialog, columnIndex).indexOf(value));
    }

    // A turn of the wheel past the end of the rows, as the cashier asks for more.
    template <typename Dialog>
    void wheelDown(Dialog* dialog) {
        GridTableView* view = dialog->resultTable()->table()->grid()->tableView();
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
        settleUi();
        const QPointF at = view->viewport()->rect().center();
        QWheelEvent wheel(at, view->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view->viewport(), &wheel);
        settleUi();
    }

    // Each header title stands over its column, whatever the window's size.
    template <typename Dialog>
    static void expectHeadersOverTheirColumns(Dialog* dialog) {
        BaseDataGrid* grid = dialog->resultTable()->table()->grid();
        QHeaderView* sections = grid->tableView()->horizontalHeader();
        QWidget* viewport = grid->tableView()->viewport();
        const auto& titles = grid->headerRow()->cells();
        ASSERT_EQ(static_cast<int>(titles.size()), sections->count());
        for (int i = 0; i < sections->count(); ++i) {
            const int columnLeft = viewport->mapTo(grid, QPoint(sections->sectionViewportPosition(i), 0)).x();
            const int titleLeft = titles[static_cast<std::size_t>(i)]->mapTo(grid, QPoint(0, 0)).x();
            EXPECT_EQ(titleLeft, columnLeft) << "column " << i;
            EXPECT_EQ(titles[static_cast<std::size_t>(i)]->width(), sections->sectionSize(i)) << "column " << i;
        }
    }

    // A term typed into a finder and the cells of one column it lists, top to bottom.
    struct FoundCase {
        const char* name;
        QString term;
        QStringList cells;
    };
    template <typename Dialog>
    void expectFound(Dialog* finder, int columnIndex, const std::vector<FoundCase>& cases) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            type(c.term);
            searched(finder, c.term);
            EXPECT_EQ(column(finder, columnIndex), c.cells);
        }
    }

    // A term typed into a finder, the database broken before it and mended
    // after it, and the words the table area shows (saved as `png` when named).
    struct MessageCase {
        const char* name;
        QString term;
        std::string breakIt;
        std::string mendIt;
        QString shown;
        const char* png;
    };
    // The finder stays open through every case; `stays` checks what else must.
    template <typename Dialog>
    void expectMessages(Dialog* finder, const std::vector<MessageCase>& cases,
                        const std::function<void()>& stays = {}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            if (!c.breakIt.empty()) exec(c.breakIt);
            type(c.term);
            searched(finder, c.term);
            EXPECT_EQ(shownMessage(finder), c.shown);
            if (c.png) test::saveOverPng(stage.window(), finder, QString::fromLatin1(c.png));
            if (!c.mendIt.empty()) exec(c.mendIt);
            EXPECT_EQ(openDialog<Dialog>(), finder) << "the finder stays open";
            if (stays) stays();
        }
    }

    void closeNotices() {
        while (BaseDialog* open = openDialog<BaseDialog>()) {
            open->closeButton()->click();
            settleUi();
        }
    }

    std::string posId;
    Navigator* navigator = nullptr;
    QPointer<CheckOutPage> page;
};

TEST_F(FindersTest, ProductsAreFoundByNameInEitherWidthAndByCode) {
    SearchProductDialog* finder = openProductFinder();
    ASSERT_TRUE(finder);
    EXPECT_TRUE(finder->searchField()->editor()->hasFocus()) << "the cashier types at once";
    searched(finder, QString());
    EXPECT_EQ(shownMessage(finder), QStringLiteral("検索するテキストを入力します"));
    test::saveOverPng(stage.window(), finder, QStringLiteral("product_finder_empty"));

    expectFound(
        finder, pCode,
        {
            {"full-width name", QStringLiteral("お茶"), {QString::fromStdString(kTea)}},
            {"half-width katakana, widened", QStringLiteral("ｺｰﾋｰ"), {QString::fromStdString(kCoffee)}},
            {"full-width katakana", QStringLiteral("コーヒー"), {QString::fromStdString(kCoffee)}},
            {"part of a code", QStringLiteral("49098765"), {QString::fromStdString(kRice)}},
            {"full-width digits search the codes", QStringLiteral("４９０１２３４"), {QString::fromStdString(kTea)}},
        });
    // A row as the cashier reads it: name, unit, the price without grouping, the stock.
    type(QStringLiteral("お米"));
    searched(finder, QStringLiteral("お米"));
    ASSERT_EQ(model(finder)->rowCount(), 1);
    EXPECT_EQ(column(finder, pName), QStringList{QStringLiteral("新潟のお米 5kg")});
    EXPECT_EQ(column(finder, pUnit), QStringList{QStringLiteral("袋")});
    EXPECT_EQ(column(finder, pPrice), QStringList{QStringLiteral("10000")});
    EXPECT_EQ(column(finder, pInventory), QStringList{QStringLiteral("12")});
    EXPECT_TRUE(finder->searchField()->editor()->hasFocus());
}

// On a full-HD register screen, with one row and with a page of them.
TEST_F(FindersTest, HeaderTitlesStandOverTheirColumns) {
    stage.window()->resize(1920, 1080);
    navigator->setGeometry(stage.window()->rect());
    settleUi();
    SearchProductDialog* products = openProductFinder();
    ASSERT_TRUE(products);
    for (const QString& term : {QStringLiteral("4912"), QStringLiteral("49098765"), QStringLiteral("ｳｰﾛﾝ")}) {
        SCOPED_TRACE(term.toStdString());
        type(term);
        searched(products, term);
        if (products->resultTable()->table()->source().status() == TableLoadStatus::ready) {
            expectHeadersOverTheirColumns(products);
        }
    }
    products->cancelButton()->click();
    settleUi();
    SearchCustomerDialog* members = openMemberFinder();
    ASSERT_TRUE(members);
    type(QStringLiteral("山田"));
    searched(members, QStringLiteral("山田"));
    expectHeadersOverTheirColumns(members);
}

// 25 products of one name: the first page holds 20, the end of the list
// brings the other 5, none twice and none missing.
TEST_F(FindersTest, ProductPagesOfEqualNamesGrowWithoutRepeatingOrSkipping) {
    SearchProductDialog* finder = openProductFinder();
    ASSERT_TRUE(finder);
    type(QStringLiteral("ｳｰﾛﾝ"));
    searched(finder, QStringLiteral("ｳｰﾛﾝ"));
    EXPECT_EQ(model(finder)->rowCount(), 20);
    tick(finder, 0);
    tick(finder, 19);
    test::saveOverPng(stage.window(), finder, QStringLiteral("product_finder_results"));
    wheelDown(finder);
    ASSERT_EQ(model(finder)->rowCount(), 25);
    wheelDown(finder);
    EXPECT_EQ(model(finder)->rowCount(), 25) << "past the last page comes nothing";

    QStringList inventories = column(finder, pInventory);  // the stock is the product's id here
    std::vector<int> ids;
    for (const QString& id : inventories) ids.push_back(id.toInt());
    std::vector<int> sorted = ids;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> all;
    for (int id = 201; id <= 225; ++id) all.push_back(id);
    EXPECT_EQ(sorted, all);
    EXPECT_TRUE(box(finder, 0)->isChecked() && box(finder, 19)->isChecked()) << "the ticks stay";
    EXPECT_FALSE(box(finder, 20)->isChecked());
    EXPECT_EQ(finder->picked().size(), 2u);
}

// Three products ticked under two terms become three rows in the order
// ticked: each goes on top, so the last ticked stands first.
TEST_F(FindersTest, ThreeProductsPickedBecomeThreeRowsInTheOrderPicked) {
    SearchProductDialog* finder = openProductFinder();
    ASSERT_TRUE(finder);
    type(QStringLiteral("コーヒー"));
    searched(finder, QStringLiteral("コーヒー"));
    tick(finder, 0);
    type(QStringLiteral("の"));
    searched(finder, QStringLiteral("の"));
    const int rice = rowOf(finder, pCode, QString::fromStdString(kRice));
    const int tea = rowOf(finder, pCode, QString::fromStdString(kTea));
    ASSERT_GE(rice, 0);
    ASSERT_GE(tea, 0);
    tick(finder, rice);
    tick(finder, tea);
    // The coffee, ticked under the first term, is still ticked when listed again.
    type(QStringLiteral("ｺｰﾋｰ"));
    searched(finder, QStringLiteral("ｺｰﾋｰ"));
    EXPECT_TRUE(box(finder, 0)->isChecked());
    EXPECT_TRUE(finder->searchField()->editor()->hasFocus()) << "ticking leaves the keys with the field";

    finder->selectButton()->click();
    settleUi();
    EXPECT_EQ(openDialog<SearchProductDialog>(), nullptr);
    EXPECT_EQ(rows(), (std::vector<std::string>{kTea, kRice, kCoffee}));
    EXPECT_TRUE(focusInScanArea());
    test::saveOverPng(stage.window(), page, QStringLiteral("product_finder_picked_rows"));
}

TEST_F(FindersTest, ProductFinderUntickingAndCancellingAddNothing) {
    const struct {
        const char* name;
        bool untickAgain;
        bool cancel;
    } cases[] = {
        {"Cancel with a product ticked", false, true},
        {"Select after unticking", true, false},
        {"Select with nothing ticked", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SearchProductDialog* finder = openProductFinder();
        ASSERT_TRUE(finder);
        type(QStringLiteral("お茶"));
        searched(finder, QStringLiteral("お茶"));
        if (c.cancel || c.untickAgain) tick(finder, 0);
        if (c.untickAgain) tick(finder, 0);
        (c.cancel ? finder->cancelButton() : finder->selectButton())->click();
        settleUi();
        EXPECT_EQ(openDialog<SearchProductDialog>(), nullptr);
        EXPECT_TRUE(rows().empty());
        EXPECT_TRUE(focusInScanArea());
        EXPECT_EQ(openDialog<ModalDialog>(), nullptr);
    }
}

// What the table area says: the prompt with no term, "Data is empty" for a
// term that finds nothing, the catalog's message for a search that failed.
// The finder stays open with its ticks.
TEST_F(FindersTest, ProductFinderTellsNoTermNoResultAndAFailedSearchApart) {
    const QString prompt = QStringLiteral("検索するテキストを入力します");
    const QString empty = QString::fromStdString(S::current().inf_com_007());
    const QString failed = QString::fromStdString(S::current().err_com_007());
    const std::vector<MessageCase> cases = {
        {"no term", QString(), "", "", prompt, nullptr},
        {"a name nobody has", QStringLiteral("ラーメン"), "", "", empty, "product_finder_no_result"},
        {"Latin letters", QStringLiteral("tea"), "", "", empty, nullptr},
        {"characters of mixed kinds", QStringLiteral("水a"), "", "", empty, nullptr},
        {"the products cannot be read", QStringLiteral("お米"), "ALTER TABLE products RENAME TO products_gone",
         "ALTER TABLE products_gone RENAME TO products", failed, "product_finder_failed"},
        {"the units cannot be read", QStringLiteral("お茶"), "ALTER TABLE resources RENAME TO resources_gone",
         "ALTER TABLE resources_gone RENAME TO resources", failed, nullptr},
    };
    SearchProductDialog* finder = openProductFinder();
    ASSERT_TRUE(finder);
    type(QStringLiteral("お茶"));
    searched(finder, QStringLiteral("お茶"));
    tick(finder, 0);
    expectMessages(finder, cases, [finder] { EXPECT_EQ(finder->picked().size(), 1u) << "the tick stays"; });
    // Mended, Enter searches the same term again.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    searched(finder, QStringLiteral("お茶"));
    EXPECT_EQ(column(finder, pCode), QStringList{QString::fromStdString(kTea)});
}

// A scanner's code while the finder is open is a search by that code, the
// next code in place of the last, whatever was ticked meanwhile; after
// Select the next scan reaches the sale, also while the picked products are
// still being read.
TEST_F(FindersTest, ScansWhileAFinderIsOpenOrItsProductsAreReadAreNotLost) {
    SearchProductDialog* finder = openProductFinder();
    ASSERT_TRUE(finder);
    for (const std::string& code : {kCoffee, kTea}) {
        SCOPED_TRACE(code);
        scan(code);
        searched(finder, QString::fromStdString(code));
        EXPECT_EQ(column(finder, pCode), QStringList{QString::fromStdString(code)});
        tick(finder, 0);
    }
    EXPECT_TRUE(rows().empty()) << "the codes went to the finder, not the sale";

    // The store worker is busy while Select reads the picked products again.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    worker->post([released] { released.wait(); });
    finder->selectButton()->click();
    QCoreApplication::processEvents();
    ASSERT_TRUE(focusInScanArea());
    scan(kRice);
    QCoreApplication::processEvents();
    release.set_value();
    settleUi();
    settleUi();
    EXPECT_EQ(rows(), (std::vector<std::string>{kTea, kCoffee, kRice}))
        << "the scan first, the picked products on top of it";
}

TEST_F(FindersTest, PickedProductsThatCannotBeReadAgainAddNothing) {
    const struct {
        const char* name;
        std::string breakIt;
        std::string mendIt;
        bool failureShown;
    } cases[] = {
        {"taken off sale meanwhile", "UPDATE products SET deleted_at = now() WHERE id = 101",
         "UPDATE products SET deleted_at = NULL WHERE id = 101", false},
        {"the products cannot be read", "ALTER TABLE products RENAME TO products_gone",
         "ALTER TABLE products_gone RENAME TO products", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SearchProductDialog* finder = openProductFinder();
        ASSERT_TRUE(finder);
        type(QStringLiteral("お茶"));
        searched(finder, QStringLiteral("お茶"));
        tick(finder, 0);
        exec(c.breakIt);
        finder->selectButton()->click();
        settleUi();
        EXPECT_TRUE(rows().empty());
        AlertDialogWidget* shown = openDialog<AlertDialogWidget>();
        if (c.failureShown) {
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(shown->message(), QString::fromStdString(S::current().err_com_007()));
            shown->closeButton()->click();
            settleUi();
        } else {
            EXPECT_EQ(shown, nullptr);
        }
        EXPECT_TRUE(focusInScanArea());
        exec(c.mendIt);
    }
}

TEST_F(FindersTest, MembersAreFoundByNameOrPhone) {
    SearchCustomerDialog* finder = openMemberFinder();
    ASSERT_TRUE(finder);
    EXPECT_TRUE(finder->searchField()->editor()->hasFocus());
    searched(finder, QString());
    EXPECT_EQ(shownMessage(finder), QStringLiteral("データなし")) << "no term, no member";
    test::saveOverPng(stage.window(), finder, QStringLiteral("member_finder_empty"));
    expectFound(finder, mName,
                {
                    {"family name", QStringLiteral("山田"), {QStringLiteral("山田花子"), QStringLiteral("山田太郎")}},
                    {"whole phone number", QStringLiteral("09033334444"), {QStringLiteral("山田太郎")}},
                    {"part of a phone number", QStringLiteral("5555"), {QStringLiteral("鈴木一郎")}},
                    {"full-width digits", QStringLiteral("０９０１１１"), {QStringLiteral("山田花子")}},
                    {"half-width kana of the reading", QStringLiteral("ｲﾁﾛｳ"), {QStringLiteral("鈴木一郎")}},
                });
    type(QStringLiteral("山田"));
    searched(finder, QStringLiteral("山田"));
    EXPECT_EQ(column(finder, mCode),
              (QStringList{QString::fromStdString(kHanako), QStringLiteral("20000000000000000002")}));
    EXPECT_EQ(column(finder, mPhone), (QStringList{QStringLiteral("09011112222"), QStringLiteral("09033334444")}));
}

// One member at a time: ticking another unticks the first, ticking it again
// keeps it; Select does nothing before a member is selected and returns the
// one selected under an earlier term.
TEST_F(FindersTest, OneMemberIsSelectedAtATimeAndKeptAcrossTerms) {
    SearchCustomerDialog* finder = openMemberFinder();
    ASSERT_TRUE(finder);
    finder->selectButton()->click();
    settleUi();
    EXPECT_EQ(openDialog<SearchCustomerDialog>(), finder) << "nothing selected: Select does nothing";

    type(QStringLiteral("山田"));
    searched(finder, QStringLiteral("山田"));
    const int taro = rowOf(finder, mName, QStringLiteral("山田太郎"));
    const int hanako = rowOf(finder, mName, QStringLiteral("山田花子"));
    tick(finder, taro);
    tick(finder, hanako);
    EXPECT_TRUE(box(finder, hanako)->isChecked());
    EXPECT_FALSE(box(finder, taro)->isChecked()) << "the first is unticked";
    tick(finder, hanako);
    EXPECT_TRUE(box(finder, hanako)->isChecked()) << "a second tap keeps it";
    test::saveOverPng(stage.window(), finder, QStringLiteral("member_finder_results"));

    type(QStringLiteral("鈴木"));
    searched(finder, QStringLiteral("鈴木"));
    EXPECT_FALSE(box(finder, 0)->isChecked());
    finder->selectButton()->click();
    settleUi();
    EXPECT_EQ(openDialog<SearchCustomerDialog>(), nullptr);
    ASSERT_TRUE(page->cubit().state().customer);
    EXPECT_EQ(page->cubit().state().customer->codeRM, kHanako) << "the member selected under the earlier term";
    closeNotices();
    EXPECT_TRUE(focusInScanArea());
}

// A member picked in the finder is the sale's member as a scanned card
// makes it: the tea takes the negotiated price and the cashier is told.
TEST_F(FindersTest, AMemberPickedWithANegotiatedPriceGetsItAndItsNotice) {
    scan(kTea);
    settleUi();
    scan(kRice);
    settleUi();
    SearchCustomerDialog* finder = openMemberFinder();
    ASSERT_TRUE(finder);
    type(QStringLiteral("花子"));
    searched(finder, QStringLiteral("花子"));
    tick(finder, 0);
    finder->selectButton()->click();
    settleUi();
    ASSERT_TRUE(page->cubit().state().customer);
    EXPECT_EQ(page->cubit().state().customer->nameRM, "山田花子");
    EXPECT_EQ(rows(), (std::vector<std::string>{kRice, "negotiated " + kTea}));
    BaseDialog* notice = nullptr;
    ASSERT_TRUE(waitFor([&] { return (notice = openDialog<BaseDialog>()) != nullptr; }));
    QStringList texts;
    for (QLabel* label : notice->findChildren<QLabel*>()) texts << label->text();
    EXPECT_TRUE(
        texts.join('|').contains(QString::fromStdString(S::current().strategy_product_noti("静岡のお茶 500ml", "800"))))
        << texts.join('|').toStdString();
    test::saveOverPng(stage.window(), notice, QStringLiteral("member_finder_negotiated_price_notice"));
    closeNotices();
    EXPECT_TRUE(focusInScanArea()) << "after the notice the scanner is heard again";
}

TEST_F(FindersTest, MemberFinderCancelKeepsTheSalesMember) {
    scan(kHanako);
    settleUi();
    closeNotices();
    SearchCustomerDialog* finder = openMemberFinder();
    ASSERT_TRUE(finder);
    type(QStringLiteral("鈴木"));
    searched(finder, QStringLiteral("鈴木"));
    tick(finder, 0);
    finder->cancelButton()->click();
    settleUi();
    EXPECT_EQ(openDialog<SearchCustomerDialog>(), nullptr);
    EXPECT_EQ(page->cubit().state().customer->codeRM, kHanako);
    EXPECT_TRUE(focusInScanArea());
}

TEST_F(FindersTest, MemberFinderTellsNoTermNoResultAndAFailedSearchApart) {
    const QString empty = QString::fromStdString(S::current().inf_com_007());
    const QString failed = QString::fromStdString(S::current().err_com_007());
    const std::vector<MessageCase> cases = {
        {"a name nobody has", QStringLiteral("田中"), "", "", empty, "member_finder_no_result"},
        {"no term", QString(), "", "", QStringLiteral("データなし"), "member_finder_no_term"},
        {"the members cannot be read", QStringLiteral("山田"), "ALTER TABLE customers RENAME TO customers_gone",
         "ALTER TABLE customers_gone RENAME TO customers", failed, "member_finder_failed"},
        {"the ranks cannot be read", QStringLiteral("太郎"),
         "ALTER TABLE customers_rank_links RENAME TO customers_rank_links_gone",
         "ALTER TABLE customers_rank_links_gone RENAME TO customers_rank_links", failed, nullptr},
    };
    SearchCustomerDialog* finder = openMemberFinder();
    ASSERT_TRUE(finder);
    type(QStringLiteral("鈴木"));
    searched(finder, QStringLiteral("鈴木"));
    tick(finder, 0);
    expectMessages(finder, cases);
    // Mended, Enter searches the same term again.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    searched(finder, QStringLiteral("太郎"));
    EXPECT_EQ(column(finder, mName), QStringList{QStringLiteral("山田太郎")});
    finder->selectButton()->click();
    settleUi();
    ASSERT_TRUE(page->cubit().state().customer);
    EXPECT_EQ(page->cubit().state().customer->nameRM, "鈴木一郎") << "the selection outlived the failures";
}

}  // namespace
}  // namespace pos
