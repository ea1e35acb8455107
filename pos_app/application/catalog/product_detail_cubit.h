#pragma once

#include <functional>
#include <memory>
#include <optional>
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
// for it (none, resp. empty, until read; empty when it could not be read).
struct ProductDetailState {
    std::shared_ptr<const ProductDto> product;
    std::optional<std::string> categoryName;
    std::optional<std::string> manufacture;
    std::vector<std::shared_ptr<const ProductDto>> recommendedProducts;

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

    // The address of a product's front picture, asked for apart from the
    // reads above; `answer` hears none when the product has no picture or it
    // cannot be read. Nothing is heard once the dialog has gone.
    void pictureOf(int64_t productId, const std::function<void(std::optional<std::string>)>& answer);

    // The shelf life as shown: the value rounded (halves away from zero) and
    // its unit (年, 月, 日, 時間; nothing for another code); empty without one.
    static std::string shelfLife(const ProductDto& product);
    // A size in whole millimetres towards zero; -1 for none.
    static int64_t sizeOf(const std::optional<double>& millimetres);

private:
    Services services_;
    BackgroundCalls calls_;
    // Last: closed first, so no step comes back into a holder being taken apart.
    OperationQueue operations_;
};

}  // namespace pos
