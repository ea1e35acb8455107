#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QLabel>
#include <QWidget>

#include "application/tables/base_pagination_data_source.h"
#include "application/tables/table_fakes.h"
#include "application/tables/table_manager.h"
#include "design_system_widgets/design_system_fixture.h"

namespace pos::test {

// Products of a small shop, "No" and a Japanese name: ids 1 .. count.
inline std::vector<Item> shopItems(int count) {
    const char* names[] = {"緑茶 500ml", "おにぎり 鮭", "洗剤 詰替用", "ボールペン 黒", "カップ麺 醤油"};
    std::vector<Item> items;
    for (int i = 1; i <= count; ++i)
        items.push_back(Item{i, std::string(names[(i - 1) % 5]) + " " + std::to_string(i)});
    return items;
}

// The theme, the Japanese texts, a row source of `rows` shop items and the
// jobs of its tables, whose answers the test runs.
class TableUiTest : public DesignSystemTest {
protected:
    using Source = BasePaginationDataSource<Item, BasicQuery>;

    std::shared_ptr<FakeItems> items = std::make_shared<FakeItems>(shopItems(45));
    TableJobs jobs;
    ColumnEntries columns = {{"id", ColumnConfig{"No", 80.0, {}}}, {"name", ColumnConfig{"商品名", {}, {}}}};

    std::shared_ptr<TableManager<Item, BasicQuery>> pagingManager(int pageSize = 10) {
        return std::make_shared<TableManager<Item, BasicQuery>>(columns, items, TableManagerOptions{true, pageSize});
    }
    std::shared_ptr<Source> sourceOver(std::shared_ptr<BaseTableManager<Item, BasicQuery>> manager,
                                       BasicQuery query = BasicQuery()) {
        return std::make_shared<Source>(std::move(query), std::move(manager), jobs.calls());
    }
};

// The text of the message a table shows in place of its grid; empty when it shows none.
inline QString messageOf(QWidget* shown) {
    auto* label = qobject_cast<QLabel*>(shown);
    return label ? label->text() : QString();
}

}  // namespace pos::test
