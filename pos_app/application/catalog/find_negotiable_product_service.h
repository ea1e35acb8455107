#pragma once

#include <memory>
#include <string>
#include <vector>

#include "domain/dtos/product_dto.h"
#include "domain/repositories/local_files_repository.h"
#include "domain/repositories/local_product_repository.h"

namespace pos {

// The price negotiation's product list, five products a page. Routed like the
// product search, except that half-width text is searched as typed; matched
// case-sensitively, every character literally.
class FindNegotiableProductService {
public:
    static constexpr int kPageSize = 5;

    FindNegotiableProductService(std::shared_ptr<LocalProductRepository> products,
                                 std::shared_ptr<LocalFilesRepository> files)
        : products_(std::move(products)), files_(std::move(files)) {}

    // Page `page` (from 0), by code, each product with the URL of its front
    // image (empty text without one). A blank term finds nothing without a
    // query; MixedSearchTermException for a term that mixes widths.
    std::vector<ProductDto> searchNegotiable(const std::string& term, int page);

private:
    std::shared_ptr<LocalProductRepository> products_;
    std::shared_ptr<LocalFilesRepository> files_;
};

}  // namespace pos
