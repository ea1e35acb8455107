#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "application/catalog/product_service.h"
#include "application/tables/growing_table_manager.h"
#include "domain/dtos/search_product_dto.h"
#include "platform/latest.h"

namespace pos {

// The product finder's rows: pages of 20 products found by the product
// search. It also keeps the products ticked, by product id in the order they
// were ticked, whatever term is shown.
class SearchProductTableManager : public GrowingTableManager<SearchProductDto> {
public:
    static constexpr int kPageSize = 20;

    // A term whose characters mix kinds finds nothing; a failed read is thrown on.
    SearchProductTableManager(ColumnEntries columns, std::shared_ptr<ProductService> products);

    // Ticks the row's product, or unticks it when it is ticked already.
    void setSelectedItem(const SearchProductDto& row);
    // The ticked products, in the order they were ticked.
    std::vector<SearchProductDto> listSelectedItem() const { return selected_.value().value_or(Selection{}); }
    // For the current ticks and after every change: whether product `productId` is ticked.
    Subscription listenIsSelected(int64_t productId, std::function<void(bool)> listener);

    void dispose() override;

private:
    using Selection = std::vector<SearchProductDto>;

    Latest<Selection> selected_{Selection{}};
};

}  // namespace pos
