#pragma once

#include "domain/dtos/product_dto.h"

namespace pos {

// A product as a row of the product search table.
class SearchProductDto : public ProductDto {
public:
    // A search row is not a pharmacy item unless it says so.
    SearchProductDto() { isPharmacyRM = false; }

    // Copies any product into a search row: absent texts become empty, absent
    // counts 0, absent sizes -1.0 and the quality time 0.0; the cost-side
    // prices stay as they are.
    static SearchProductDto fromProductEntity(const ProductDto& product);

    Json getRows() const;
};

}  // namespace pos
