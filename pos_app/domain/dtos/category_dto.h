#pragma once

#include <optional>
#include <string>

#include "domain/core/json.h"

namespace pos {

// The name of a category found for a product. Read only.
struct CategoryDto {
    std::optional<std::string> name;

    // Also checks that "category_id" and "product_id" hold numbers or nothing.
    static CategoryDto fromJson(const Json& map);
};

}  // namespace pos
