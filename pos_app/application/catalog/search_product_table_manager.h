#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "application/catalog/product_service.h"
#include "application/tables/base_table_manager.h"
#include "domain/core/basic_query.h"
#include "domain/dtos/search_product_dto.h"
#include "platform/latest.h"

namespace pos {

// The product finder's rows: pages of 20 products found by the product
// search, grown at the table's end; it never counts, so the table shows no
// pager. It also keeps the products ticked, by product id in the order they
// were ticked, whatever term is shown.
class SearchProductTableManager : public BaseTableManager<SearchProductDto, BasicQuery> {
public:
    static constexpr int kPageSize = 20;

    SearchProductTableManager(ColumnEntries columns, std::shared_ptr<ProductService> products);

    const std::vector<Row>& data() const override { return data_; }
    void add(Row row) override { data_.push_back(std::move(row)); }
    void update(std::vector<Row> rows) override { data_ = std::move(rows); }

    TableJob<int64_t> countRecords(const Query& query) const override;
    TableJob<std::vector<Row>> getFirstPage(const Query& query) const override { return getPage(0, query); }
    // A term whose characters mix kinds finds nothing; a failed read is thrown on.
    TableJob<std::vector<Row>> getPage(int page, const Query& query) const override;

    // Ticks the row's product, or unticks it when it is ticked already.
    void setSelectedItem(const SearchProductDto& row);
    // The ticked products, in the order they were ticked.
    std::vector<SearchProductDto> listSelectedItem() const { return selected_.value().value_or(Selection{}); }
    bool isSelected(int64_t productId) const;
    // The ticked products now and after every change.
    Subscription listenSelection(std::function<void(const std::vector<SearchProductDto>&)> listener) {
        return selected_.listen(std::move(listener));
    }

    void dispose() override;

private:
    using Selection = std::vector<SearchProductDto>;

    std::shared_ptr<ProductService> products_;
    std::vector<Row> data_;
    Latest<Selection> selected_{Selection{}};
};

}  // namespace pos
