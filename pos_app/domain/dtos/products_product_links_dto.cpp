/*
 * Reads a product link from a JSON map, checking the types of the columns it drops as well.
 */
#include "domain/dtos/products_product_links_dto.h"

#include "domain/core/value_codec.h"

namespace pos {

ProductsProductLinksDto ProductsProductLinksDto::fromJson(const Json& map) {
    // Without this check, find() on an array would match no key and give an empty link.
    if (!map.is_object())
        throw RecordTypeError(std::string("type error: a record needs a map, found ") + map.type_name());
    const auto number = [&](const char* key) {
        auto it = map.find(key);
        return ValueCodec<std::optional<int64_t>>{}.read(it == map.end() ? Json(nullptr) : *it, key);
    };
    for (const char* key : {"id", "inv_product_id", "product_order"}) number(key);
    return ProductsProductLinksDto{.productId = number("product_id")};
}

}  // namespace pos
