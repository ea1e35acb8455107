#pragma once

#include <string>

#include "domain/dtos/category_dto.h"
#include "domain/repositories/product_exceptions.h"

namespace pos {

class CategoryRepository {
public:
    virtual ~CategoryRepository() = default;
    // Only the name is filled; NotFoundProductBackImageException without a row.
    virtual CategoryDto getByCategoryLv2(const std::string& categoryCode) = 0;
};

}  // namespace pos
