/*
 * Builds a category from a JSON map, treating an absent key as null, so a missing name leaves the
 * optional empty.
 */
#include "domain/dtos/category_dto.h"

#include "domain/core/value_codec.h"

namespace pos {

CategoryDto CategoryDto::fromJson(const Json& map) {
    if (!map.is_object())
        throw RecordTypeError(std::string("type error: a record needs a map, found ") + map.type_name());
    const auto value = [&](const char* key) {
        auto it = map.find(key);
        return it == map.end() ? Json(nullptr) : *it;
    };
    // The results are discarded; the reads run so that an id holding text, for example, throws.
    for (const char* key : {"category_id", "product_id"}) ValueCodec<std::optional<int64_t>>{}.read(value(key), key);
    return CategoryDto{.name = ValueCodec<std::optional<std::string>>{}.read(value("name"), "name")};
}

}  // namespace pos
