#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "domain/core/basic_query.h"
#include "domain/dtos/product_dto.h"
#include "domain/dtos/search_product_dto.h"
#include "domain/repositories/product_exceptions.h"
#include "domain/repositories/table_handler_mixin.h"

namespace pos {

// Reads of the store server's product master; the register never writes it.
// Deleted products (`deleted_at` set) are never answered.
class LocalProductRepository : public TableHandlerMixin<ProductDto, BasicQuery> {
public:
    // NotFoundProductException when no live product has the code or id.
    virtual ProductDto getByCode(const std::string& code) = 0;
    virtual ProductDto getById(int64_t id) = 0;
    virtual std::vector<ProductDto> getAllByIds(const std::vector<int64_t>& ids) = 0;

    // Pages of at most 5 products by code, then id, whose column contains the
    // text (case-sensitive, every character literally); the page size is not
    // consulted.
    virtual std::vector<ProductDto> getPageByCodeAndNegotiable(const std::string& text, int pageSize, int offset) = 0;
    virtual std::vector<ProductDto> getPageByNameFullSize25AndNegotiable(const std::string& text, int pageSize,
                                                                         int offset) = 0;

    // Search rows with their unit text and front image, one statement per page:
    // the column contains the text ignoring case, every character literally;
    // by code, then id.
    virtual std::vector<SearchProductDto> getPageByCodeJoinToFindUnitAndImageUrl(const std::string& text, int limit,
                                                                                 int offset) = 0;
    virtual std::vector<SearchProductDto> getPageByNameFullSize25JoinToFindUnitAndImageUrl(const std::string& text,
                                                                                           int limit, int offset) = 0;

    // The front image's URL; NotFoundProductBackImageException without one.
    virtual std::string getProductBackImage(int64_t productId) = 0;
};

}  // namespace pos
