#pragma once

#include <cstdint>
#include <vector>

#include "domain/core/json.h"
#include "domain/dtos/reserved_product_link_dto.h"

namespace pos {

// The product rows of held carts (table `reserved_product_link`).
class LocalReservedProductLinkRepository {
public:
    virtual ~LocalReservedProductLinkRepository() = default;

    // One statement: all rows or none. Any failure, an empty list included,
    // is AddListReservedProductLinkException.
    virtual std::vector<ReservedProductLinkDto> addAll(const std::vector<ReservedProductLinkDto>& links) = 0;
    // The held cart's rows joined with their products and the header, as
    // row maps: the plain `id` and `quantity` are the row's, "p.id",
    // "p.code" and "p.quantity" (its stock) the product's. A product deleted
    // since drops out.
    virtual std::vector<Json> findOnJoinReservedAndProductByReservedId(int64_t reservedId) = 0;
    virtual void createDb() = 0;
};

}  // namespace pos
