#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "application/background_calls.h"
#include "domain/dtos/product_dto.h"
#include "domain/repositories/category_repository.h"
#include "domain/repositories/local_product_repository.h"
#include "domain/repositories/local_products_product_links_repository.h"
#include "platform/operation_queue.h"
#include "platform/state_holder.h"

namespace pos {

// What the product detail dialog shows: the row's product and what is read
// for it (none, resp. empty, until read; empty when it could not be read),
// and the front pictures' addresses by product id as their answers came back
// (none for a product without a picture, or whose picture could not be read).
struct ProductDetailState {
    std::shared_ptr<const ProductDto> product;
    std::optional<std::string> categoryName;
    std::optional<std::string> manufacture;
    std::vector<std::shared_ptr<const ProductDto>> recommendedProducts;
    std::map<int64_t, std::optional<std::string>> pictures;

    bool operator==(const ProductDetailState&) const = default;
};

// The product detail dialog's holder: the recommended products, then the
// category's name, then the maker's name, each read after the other. A read
// that fails is logged and leaves an empty value; the dialog never shows an
// error.
class ProductDetailCubit : public StateHolder<ProductDetailState> {
public:
    struct Services {
        std::shared_ptr<LocalProductRepository> products;
        std::shared_ptr<CategoryRepository> categories;
        std::shared_ptr<LocalProductsProductLinksRepository> links;
    };

    ProductDetailCubit(std::shared_ptr<const ProductDto> product, Services services, BackgroundCalls calls);

    void init();

    // Asks for the address of a product's front picture, for the state's
    // pictures; once known or asked for, it is not asked again.
    void pictureOf(int64_t productId);

    // The shelf life as shown: the value rounded (halves away from zero) and
    // its unit (年, 月, 日, 時間; nothing for another code); empty without one.
    static std::string shelfLife(const ProductDto& product);
    // A size in whole millimetres towards zero; -1 for none.
    static int64_t sizeOf(const std::optional<double>& millimetres);

private:
    void answerPicture(int64_t productId, std::optional<std::string> url);

    Services services_;
    BackgroundCalls calls_;
    // The products whose picture was asked for, answered or not.
    std::set<int64_t> asked_;
    // Last: closed first, so no step comes back into a holder being taken apart.
    OperationQueue operations_;
};

}  // namespace pos
