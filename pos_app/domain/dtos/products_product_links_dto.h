#pragma once

#include <cstdint>
#include <optional>

#include "domain/core/json.h"

namespace pos {

// A link of a product to a recommended product (store server's table
// `products_product_links`). Read only; it keeps the recommended product's id.
struct ProductsProductLinksDto {
    std::optional<int64_t> productId;

    // Also checks that "id", "inv_product_id" and "product_order" hold numbers
    // or nothing, and keeps none of them.
    static ProductsProductLinksDto fromJson(const Json& map);
};

}  // namespace pos
