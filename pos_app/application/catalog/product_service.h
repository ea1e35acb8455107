#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "domain/dtos/search_product_dto.h"
#include "domain/repositories/local_files_repository.h"
#include "domain/repositories/local_product_repository.h"

namespace pos {

// The product search table's search: a typed term is routed to the codes or
// the names by its characters (SearchTerm::forProducts, half-width text
// widened), matched ignoring case and every character literally.
class ProductService {
public:
    ProductService(std::shared_ptr<LocalProductRepository> products, std::shared_ptr<LocalFilesRepository> files)
        : products_(std::move(products)), files_(std::move(files)) {}

    // Page `page` (from 0) of `pageSize` rows, by code; an absent or blank
    // term, or ASCII that is not all digits, finds nothing without a query.
    // MixedSearchTermException for a term that mixes widths.
    std::vector<SearchProductDto> search(const std::optional<std::string>& term, int page, int pageSize);

    // The live products of `ids` read again, in the order of `ids`, each once:
    // deleted and unknown ones are left out. A failed read is thrown on.
    std::vector<ProductDto> getAllByIds(const std::vector<int64_t>& ids);

private:
    std::shared_ptr<LocalProductRepository> products_;
    std::shared_ptr<LocalFilesRepository> files_;
};

}  // namespace pos
