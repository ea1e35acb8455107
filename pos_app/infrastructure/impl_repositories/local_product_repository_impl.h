/*
 * Declares the product repository over one connection. The public lookups and text searches narrow
 * down to three private readers: findOne for a single product, livePage for full products and
 * searchPage for light rows with unit and image.
 */
#pragma once

#include "domain/repositories/local_product_repository.h"
#include "infrastructure/data_sources/local_data_sources.h"
#include "infrastructure/tablequery/short_terms.h"

namespace pos {

class LocalProductRepositoryImpl : public LocalProductRepository {
public:
    // Only the data source takes the connection; shortTerms_ is handed products_.access() at each
    // use.
    explicit LocalProductRepositoryImpl(const ConnectionSource& connection) : products_(connection) {}

    // Throws NotFoundProductException when no live product matches, as getById does.
    ProductDto getByCode(const std::string& code) override;
    ProductDto getById(int64_t id) override;
    std::vector<ProductDto> getAllByIds(const std::vector<int64_t>& ids) override;
    // Pages hold five products; pageSize is not consulted.
    std::vector<ProductDto> getPageByCodeAndNegotiable(const std::string& text, int pageSize, int offset) override;
    std::vector<ProductDto> getPageByNameFullSize25AndNegotiable(const std::string& text, int pageSize,
                                                                 int offset) override;
    std::vector<SearchProductDto> getPageByCodeJoinToFindUnitAndImageUrl(const std::string& text, int limit,
                                                                         int offset) override;
    std::vector<SearchProductDto> getPageByNameFullSize25JoinToFindUnitAndImageUrl(const std::string& text, int limit,
                                                                                   int offset) override;
    // Throws NotFoundProductBackImageException when no file is linked; an empty string means that
    // the file has no url.
    std::string getProductBackImage(int64_t productId) override;

    // Live products page by page in id order; the query is not consulted.
    std::vector<ProductDto> getPaginationData(const Pagination& page, const std::optional<BasicQuery>& query) override;
    std::vector<ProductDto> getAllByQuery(const BasicQuery& query) override;
    // Always 0.
    int64_t countRecords(const BasicQuery& query) override;
    void add(const ProductDto& product) override;
    void update(const ProductDto& product) override;

private:
    // The product with its manufacturer's name from the join; the first row.
    ProductDto findOne(const std::string& column, const Json& value);
    std::vector<ProductDto> livePage(const std::string& column, const std::string& text, int offset);
    // May return fewer than limit rows before the end, since unreadable rows are dropped.
    std::vector<SearchProductDto> searchPage(const std::string& column, const std::string& text, int limit, int offset);

    LocalProductDataSource products_;
    // Kept as a member and consulted before each text search to choose how the condition is built.
    short_terms::Availability shortTerms_;
};

}  // namespace pos
