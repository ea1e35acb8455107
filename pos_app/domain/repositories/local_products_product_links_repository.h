#pragma once

#include <cstdint>
#include <vector>

#include "domain/dtos/products_product_links_dto.h"

namespace pos {

// The products linked to a product.
class LocalProductsProductLinksRepository {
public:
    virtual ~LocalProductsProductLinksRepository() = default;
    virtual std::vector<ProductsProductLinksDto> findByInvProductId(int64_t id) = 0;
};

}  // namespace pos
