// The product finder's table over a store's database: the landed product
// search pages the rows on the store worker while the pager moves forward and
// back, and the table is drawn for a reviewer.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QTest>
#include <QVBoxLayout>

#include "application/tables/base_table_data_source.h"
#include "application/tables/table_manager.h"
#include "design_system_widgets/design_system_fixture.h"
#include "infrastructure/impl_repositories/local_product_repository_impl.h"
#include "infrastructure/impl_repositories/store_database.h"
#include "platform/service_registry.h"
#include "platform/store_worker.h"
#include "presentation/shared_feature/table2/base_data_grid.h"
#include "presentation/shared_feature/table2/base_data_table.h"
#include "presentation/shared_feature/table2/data_pager.h"
#include "presentation/shared_feature/table2/default_data_grid_footer.h"
#include "presentation/shared_feature/table2/table_grid_model.h"
#include "utils/qt_background_calls.h"

namespace pos {
namespace {

// The name search of the product repository as a table's row source; the
// count takes the same live products with a unit that the search joins.
class ProductSearchRows final : public TableHandlerMixin<SearchProductDto, BasicQuery> {
public:
    // Both members come from the same registry, and access_ is only a reference, so the registry
    // must outlive this object.
    explicit ProductSearchRows(ServiceRegistry& registry)
        : products_(registry), access_(registry.get<PostgresAccess>()) {}

    std::vector<SearchProductDto> getPaginationData(const Pagination& page,
                                                    const std::optional<BasicQuery>& query) override {
        // Pages count from zero, so the offset is the number of rows before the page: page 2 of 20
        // skips 40 rows and gets the last 5 of 45.
        return products_.getPageByNameFullSize25JoinToFindUnitAndImageUrl(termOf(query), page.pageSize,
                                                                          page.page * page.pageSize);
    }
    std::vector<SearchProductDto> getAllByQuery(const BasicQuery&) override { return {}; }
    // The pager's page count rests on this number, so the filter has to agree with the search. The
    // inner join leaves out a product whose unit has no row in resources, and the percent signs on
    // both sides let the term match anywhere in the name, in either letter case.
    int64_t countRecords(const BasicQuery& query) override {
        Statement statement;
        statement.text =
            "SELECT count(*) AS n FROM products p INNER JOIN resources r ON r.key = p.unit_type "
            "WHERE p.deleted_at IS NULL AND p.name_full_size_25 ILIKE " +
            // Appended: GCC 12 at -O3 takes `"%" + termOf(query)` for an overlapping copy.
            statement.bind(std::string("%").append(termOf(query)).append("%"));
        // A count without GROUP BY gives one row even when nothing matches, so front() has a row
        // to read.
        return access_.query(statement).front()["n"].get<int64_t>();
    }
    void update(const SearchProductDto&) override {}

private:
    // A null query and a query without a term both become the empty string, which the count turns
    // into "%%", a pattern that fits every name that is not null.
    static std::string termOf(const std::optional<BasicQuery>& query) {
        return query && query->searchTerm ? *query->searchTerm : std::string();
    }

    LocalProductRepositoryImpl products_;
    PostgresAccess& access_;
};

class ProductSearchTableTest : public test::DesignSystemTest {
protected:
    void SetUp() override {
        DesignSystemTest::SetUp();
        // Products 1 to 45 match the tea term; even ids get the unit 'hon' and odd ids 'ko'. The
        // two-digit padding makes the order by name equal the order by number, with 02 ahead of
        // 10. Product 90 matches by name but is deleted, and 91 is live but has another name, so a
        // lost filter would add a row to the 45.
        store.exec(
            "INSERT INTO resources (key, value) VALUES ('hon', '本'), ('ko', '個');"
            "INSERT INTO products (id, code, name_full_size_25, unit_type, price, quantity, tax_percentage) "
            "SELECT n, '49' || lpad(n::text, 11, '0'), 'お茶 ' || lpad(n::text, 2, '0'), "
            "CASE WHEN n % 2 = 0 THEN 'hon' ELSE 'ko' END, 100 + n, n % 7, 8 FROM generate_series(1, 45) n;"
            "INSERT INTO products (id, code, name_full_size_25, unit_type, price, tax_percentage, deleted_at) "
            "VALUES (90, '4900000000090', 'お茶 廃番', 'hon', 100, 8, now());"
            "INSERT INTO products (id, code, name_full_size_25, unit_type, price, tax_percentage) "
            "VALUES (91, '4900000000091', '洗剤', 'ko', 398, 10);");
    }

    // Members are destroyed in reverse order, so the fixture lets go of its worker before the
    // database goes.
    test::StoreDatabase store;
    std::shared_ptr<StoreWorker> worker = std::make_shared<StoreWorker>();
};

TEST_F(ProductSearchTableTest, PagesForwardAndBackThroughTheStoresProducts) {
    // The checks below address cells by position in this list: column 1 is the name, 2 the unit
    // and 3 the price.
    const ColumnEntries columns = {{"code", ColumnConfig{"商品コード", 200.0, {}}},
                                   {"name", ColumnConfig{"商品名", {}, {}}},
                                   {"unit", ColumnConfig{"単位", 80.0, {}}},
                                   {"price", ColumnConfig{"単価", 100.0, {}}},
                                   {"inventory", ColumnConfig{"在庫", 80.0, {}}}};
    auto manager = std::make_shared<TableManager<SearchProductDto, BasicQuery>>(
        columns, std::make_shared<ProductSearchRows>(store.registry), TableManagerOptions{true, 20});
    test::Stage stage(QSize(900, 1180));
    // The queries run on the worker, and their answers come back by way of the stage's window.
    auto source = std::make_shared<BaseTableDataSource<SearchProductDto, BasicQuery>>(
        BasicQuery(std::string("お茶")), manager, qtCallsOn(worker, stage.window()));
    auto* layout = new QVBoxLayout(stage.window());
    layout->setContentsMargins(0, 0, 0, 0);
    // The layout gives the table the window as its parent, and the window deletes it.
    auto* table = new BaseDataTable(source);
    layout->addWidget(table);
    stage.show();

    // The wait keeps the event loop turning, which the worker's answer needs to arrive; a plain
    // blocking wait here would hold it up until the timeout.
    ASSERT_TRUE(QTest::qWaitFor([&] { return source->status() == TableLoadStatus::ready; }, 10000));
    auto* footer = qobject_cast<DefaultDataGridFooter*>(table->grid()->footer());
    ASSERT_TRUE(footer);
    // 45 rows at 20 a page make two full pages and one of 5.
    EXPECT_EQ(footer->pager()->pageCount(), 3);
    TableGridModel* model = table->grid()->gridModel();
    // Reads the model anew at each call, so the same helper serves after every page change.
    auto firstAndLast = [&] {
        return std::make_pair(model->index(0, 1).data().toString(),
                              model->index(model->rowCount() - 1, 1).data().toString());
    };
    EXPECT_EQ(firstAndLast(), std::make_pair(QStringLiteral("お茶 01"), QStringLiteral("お茶 20")));
    // Row 1 is product 2: an even id, so its unit key 'hon' is shown as the joined value, and its
    // price is 100 + 2.
    EXPECT_EQ(model->index(1, 2).data().toString(), QStringLiteral("本"));
    EXPECT_EQ(model->index(1, 3).data().toString(), QStringLiteral("102"));

    // Forward by the arrow, to the last page by its number, back by the arrow.
    struct Step {
        const char* name;
        // The button is looked up at the click and not when the table of steps is built, so a step
        // gets the one the footer holds at that moment.
        std::function<QAbstractButton*()> control;
        int page;
        std::pair<QString, QString> rows;
    };
    // The pages are zero-based: entry 3 of the pager's items is expected to lead to page 2, the
    // last one.
    const Step steps[] = {
        {"forward", [&] { return footer->forwardButton(); }, 1, {"お茶 21", "お茶 40"}},
        {"page 3", [&] { return footer->pager()->items()[3]; }, 2, {"お茶 41", "お茶 45"}},
        {"back", [&] { return footer->backButton(); }, 1, {"お茶 21", "お茶 40"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        QTest::mouseClick(step.control(), Qt::LeftButton);
        // Both conditions are needed: the page number alone could already be the new one while the
        // rows are still being read, and the old rows would then be compared.
        ASSERT_TRUE(QTest::qWaitFor([&] { return source->currentPage() == step.page && !manager->loading(); }, 10000));
        EXPECT_EQ(firstAndLast(), step.rows);
        // Rows 41 to 45 are left after two pages of 20; the deleted product would make it six.
        if (step.page == 2) {
            EXPECT_EQ(model->rowCount(), 5);
        }
    }
    // The last step went back, so the picture shows rows 21 to 40, the second page counted from
    // one.
    test::savePng(stage.window(), QStringLiteral("product_search_table_page_2"));
}

TEST_F(ProductSearchTableTest, ATermThatFindsNothingSaysSoAndALostTableSaysItFailed) {
    auto manager = std::make_shared<TableManager<SearchProductDto, BasicQuery>>(
        ColumnEntries{{"name", ColumnConfig{"商品名", {}, {}}}}, std::make_shared<ProductSearchRows>(store.registry),
        TableManagerOptions{true, 20});
    test::Stage stage(QSize(400, 300));
    // No seeded name contains this term, so the search succeeds with nothing found, which has to
    // be told apart from a failure.
    auto source = std::make_shared<BaseTableDataSource<SearchProductDto, BasicQuery>>(
        BasicQuery(std::string("コーヒー")), manager, qtCallsOn(worker, stage.window()));
    auto* layout = new QVBoxLayout(stage.window());
    layout->addWidget(new BaseDataTable(source));
    stage.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return source->status() == TableLoadStatus::empty; }, 10000));

    // The count joins resources, so the next load fails in the database. The new term would find
    // 45 products if the table were there, which rules out an empty result as the cause.
    store.exec("DROP TABLE resources");
    source->setQuery(BasicQuery(std::string("お茶")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return source->status() == TableLoadStatus::failed; }, 10000));
    EXPECT_TRUE(manager->data().empty());
}

}  // namespace
}  // namespace pos
