/*
 * Fills the product dialog's state step by step, each step publishing a changed copy of the
 * current state. init() queues one background call that gathers recommendations, category and
 * maker, and pictureOf() queues one call for each new product id. Both use the same operation
 * queue, and each answer changes just its own fields, so the others survive. Failures are logged
 * and end as empty values. Two static helpers turn the shelf life and sizes into values to
 * display.
 */
#include "application/catalog/product_detail_cubit.h"

#include <cmath>
#include <utility>

#include "domain/core/failure_kind.h"
#include "platform/debug_log.h"

namespace pos {
namespace {

// Carries the three results from the background call to the finish handler, which alone puts them
// into the state.
struct Read {
    std::vector<std::shared_ptr<const ProductDto>> recommended;
    std::string category;
    std::string maker;
};

// Each read has its own guard: one that throws a std::exception leaves its field of Read empty or
// partly filled, and the reads after it still run.
template <typename Work>
void readOrLog(const char* what, Work work) {
    try {
        work();
    } catch (const std::exception& e) {
        debugLog()->error("product detail: {}: {}", what, e.what());
    }
}

}  // namespace

ProductDetailCubit::ProductDetailCubit(std::shared_ptr<const ProductDto> product, Services services,
                                       BackgroundCalls calls)
    : StateHolder(ProductDetailState{std::move(product), std::nullopt, std::nullopt, {}, {}}),
      services_(std::move(services)),
      calls_(std::move(calls)) {
    debugLog()->info("Product detail: {}", state().product ? state().product->toString() : "null");
}

void ProductDetailCubit::init() {
    const auto product = state().product;
    if (!product) return;
    operations_.enqueue(
        "productDetail",
        [this, product](const OperationQueue::Handle& op) {
            // The background work gets copies of the services, the id and the category, not
            // `this`, so the reads do not touch the cubit.
            calls_.run(
                [s = services_, id = product->id(), category = product->categoryLever2RM.value_or("")] {
                    Read read;
                    readOrLog("getRecommend", [&] {
                        std::vector<int64_t> ids;
                        for (const auto& link : s.links->findByInvProductId(id))
                            ids.push_back(link.productId.value_or(0));
                        // A product without links has no recommendations, and no product query is
                        // made for it.
                        if (ids.empty()) return;
                        for (auto& found : s.products->getAllByIds(ids)) {
                            read.recommended.push_back(std::make_shared<const ProductDto>(std::move(found)));
                        }
                    });
                    readOrLog("getCategoryName",
                              [&] { read.category = s.categories->getByCategoryLv2(category).name.value_or(""); });
                    readOrLog("getManufacturer",
                              [&] { read.maker = s.products->getById(id).manufacturerNameRM.value_or(""); });
                    return read;
                },
                op.finish([this](Read read) {
                    // Copied from the state as it is now, not as it was when init() ran: a picture
                    // answered meanwhile, such as that of a negative id, would otherwise be lost.
                    ProductDetailState next = state();
                    next.recommendedProducts = std::move(read.recommended);
                    next.categoryName = std::move(read.category);
                    next.manufacture = std::move(read.maker);
                    emit(std::move(next));
                }),
                op.failure());
        },
        [this](std::exception_ptr error) {
            debugLog()->error("product detail: {}", describeFailure(error));
            ProductDetailState next = state();
            // None means not read yet, so a failed call must turn it into an empty text; a value
            // already there is kept.
            next.categoryName = next.categoryName.value_or("");
            next.manufacture = next.manufacture.value_or("");
            emit(std::move(next));
        });
}

void ProductDetailCubit::pictureOf(int64_t productId) {
    // The insert reports false for an id already in the set. Ids stay there after a failure too,
    // so a picture that could not be read is not tried again.
    if (!asked_.insert(productId).second) return;
    // A negative id is answered at once, without the queue or a query. It still gets an entry in
    // the pictures, so it counts as answered.
    if (productId < 0) {
        answerPicture(productId, std::nullopt);
        return;
    }
    operations_.enqueue(
        "pictureOf",
        [this, productId](const OperationQueue::Handle& op) {
            calls_.run([products = services_.products, productId] { return products->getProductBackImage(productId); },
                       op.finish([this, productId](std::string url) {
                           // An empty address becomes none, which leaves the state with one form
                           // for a product without a picture.
                           answerPicture(productId, url.empty() ? std::nullopt : std::optional(std::move(url)));
                       }),
                       op.failure());
        },
        [this, productId](std::exception_ptr error) {
            // A product without a picture is an ordinary result and is logged at debug level;
            // other failures are logged as errors. Both are answered with none.
            if (isFailureOf<NotFoundProductBackImageException>(error))
                debugLog()->debug("product detail: product {} has no picture", productId);
            else
                debugLog()->error("product detail: picture of {}: {}", productId, describeFailure(error));
            answerPicture(productId, std::nullopt);
        });
}

void ProductDetailCubit::answerPicture(int64_t productId, std::optional<std::string> url) {
    ProductDetailState next = state();
    next.pictures[productId] = std::move(url);
    emit(std::move(next));
}

std::string ProductDetailCubit::shelfLife(const ProductDto& product) {
    // A product without a shelf life shows none, not a life of 0.
    if (!product.timeEnsuresRm) return std::string();
    // A value of 2.5 with the unit "MT" gives "3月"; with a missing or unlisted unit it gives just
    // "3".
    const auto n = static_cast<int64_t>(std::round(product.timeEnsuresRm.value_or(0)));
    const std::string unit = product.assuranceUnitRM.value_or("");
    std::string text = std::to_string(n);
    if (unit == "YE") return text + "年";
    if (unit == "MT") return text + "月";
    if (unit == "DA") return text + "日";
    if (unit == "HR") return text + "時間";
    return text;
}

// A size of 12.9 gives 12, and a stored 0 stays 0, which keeps it apart from an absent size.
int64_t ProductDetailCubit::sizeOf(const std::optional<double>& millimetres) {
    return millimetres ? static_cast<int64_t>(std::trunc(*millimetres)) : -1;
}

}  // namespace pos
