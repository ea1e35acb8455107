/*
 * Finds the product links whose inv_product_id equals a given id, through one data source.
 */
#pragma once

#include "domain/repositories/local_products_product_links_repository.h"
#include "infrastructure/data_sources/local_data_sources.h"

namespace pos {

class LocalProductsProductLinksRepositoryImpl : public LocalProductsProductLinksRepository {
public:
    explicit LocalProductsProductLinksRepositoryImpl(const ConnectionSource& connection) : links_(connection) {}

    // An id without links gives an empty list, not an exception, and the rows come in no requested
    // order.
    std::vector<ProductsProductLinksDto> findByInvProductId(int64_t id) override {
        Query query(links_.columns());
        query.require("inv_product_id").equals(id);
        return links_.read(query);
    }

private:
    LocalProductsProductLinksDataSource links_;
};

}  // namespace pos
