/*
 * Computes a product's tax-inclusive prices and its table and text forms, going through the
 * virtual getters so that derived products supply their own values.
 */
#include "domain/dtos/product_dto.h"

namespace pos {

namespace {
// The cast keeps the fraction: 8 gives 108.0 / 100 = 1.08, where integer division would give 1.
double taxFactor(int64_t taxPercentage) { return (static_cast<double>(taxPercentage) + 100) / 100; }
}  // namespace

double ProductDto::priceIncludeTax() const { return static_cast<double>(price()) * taxFactor(taxPercentage()); }

double ProductDto::getPriceAfterDiscountIncludeTax(double discount) const {
    // The discount comes off before tax: 1000 yen less 100 at 10 % is 900 * 1.1, about 990.
    return getPriceAfterDiscount(discount) * taxFactor(taxPercentage());
}

Json ProductDto::getRows() const {
    return Json{{"no", id()},
                {"image", "image"},
                {"code", code()},
                {"name", name14RM.value_or("")},
                {"unit", "unit"},
                {"price", price()},
                {"inventory", quantityRM.value_or(0)}};
}

std::string ProductDto::toString() const {
    return "ProductDto{id: " + std::to_string(id()) + ", code: " + code() + ", name: " + name25RM.value_or("") +
           ", price: " + std::to_string(price()) + ", taxPercentage: " + std::to_string(taxPercentage()) + "}";
}

}  // namespace pos
