#pragma once

#include <string>

#include "domain/repositories/product_exceptions.h"
#include "infrastructure/dtos/category_dto.h"

namespace pos {

class CategoryRepository {
public:
    virtual ~CategoryRepository() = default;
    // Only the name is filled; NotFoundProductBackImageException without a row.
    virtual CategoryDto getByCategoryLv2(const std::string& categoryCode) = 0;
};

}  // namespace pos
