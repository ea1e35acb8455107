/*
 * Implements the plain cart row, which the other row kinds extend. A row shares its product and
 * staff discount through pointers to const and works out names, tax and prices from them on
 * request. No method here changes a row: copyWith merges the requested changes with the current
 * values and builds a new one.
 */
#include "domain/dtos/cart_item_dto.h"

#include <functional>
#include <typeinfo>

#include "domain/core/null_value_error.h"
#include "domain/pricing/money_rounding.h"

namespace pos {

// The product must not be null, because the getters below dereference it unchecked. The order uuid
// is not among the values and starts empty.
CartItemDto::CartItemDto(std::shared_ptr<const ProductDto> product, CartItemValues values)
    : idRM_(values.idRM),
      quantityRM_(values.quantityRM),
      productRM_(std::move(product)),
      staffDiscountRM_(std::move(values.staffDiscountRM)) {}

std::string CartItemDto::name() const { return productRM_->name25RM.value_or(""); }
std::string CartItemDto::name14() const { return productRM_->name14RM.value_or(""); }
bool CartItemDto::isPharmacy() const { return productRM_->isPharmacyRM.value_or(false); }
int64_t CartItemDto::taxPercentage() const { return productRM_->taxPercentage(); }
int64_t CartItemDto::priceNoTax() const { return productRM_->price(); }

int64_t CartItemDto::staffDiscountYen() const { return staffDiscountRM_ ? staffDiscountRM_->yen() : 0; }

// A raise of 50 yen is stored as -50 and gives 0 here, while the price methods use the signed
// amount.
int64_t CartItemDto::staffDiscountValue() const {
    const int64_t yen = staffDiscountYen();
    return yen < 0 ? 0 : yen;
}

double CartItemDto::afterStaffDiscountPrice() const {
    return MoneyRounding::twoDecimals(productRM_->getPriceAfterDiscount(static_cast<double>(staffDiscountYen())));
}

// A discount of 0 yen still gives a price, but a positive one gives none. Unlike
// afterStaffDiscountPrice, the result is not rounded here.
std::optional<double> CartItemDto::newPrice() const {
    if (!staffDiscountRM_ || staffDiscountRM_->yen() > 0) return std::nullopt;
    return productRM_->getPriceAfterDiscount(static_cast<double>(staffDiscountRM_->yen()));
}

// Callers must not ask this row kind for a stored price, as the call always throws.
int64_t CartItemDto::sellPrice() const {
    throw UnsupportedError("unsupported: a row built at the register has no stored selling price");
}

// Subtracting a negative discount raises the price: 1000 yen with -200 gives 1200.
int64_t CartItemDto::changedPriceBeforeTax() const { return productRM_->price() - staffDiscountYen(); }

// An empty change means keep the current value, so a copy can replace the id or the discount but
// cannot clear either.
CartItemValues CartItemDto::valuesWith(const CartItemCopy& changes) const {
    return CartItemValues{.idRM = changes.id ? changes.id : idRM_,
                          .quantityRM = changes.quantity.value_or(quantityRM_),
                          .staffDiscountRM = changes.staffDiscount ? changes.staffDiscount : staffDiscountRM_};
}

// This builds a plain row, so a derived kind has to override it or its copies would lose their
// kind.
CartItem CartItemDto::copyWith(const CartItemCopy& changes) const {
    return std::make_shared<const CartItemDto>(productRM_, valuesWith(changes));
}

Json CartItemDto::toJson() const {
    return Json{{"index", idRM_ ? Json(*idRM_) : Json(nullptr)},
                {"quantity", quantityRM_},
                {"order_uuid", orderUuid_ ? Json(*orderUuid_) : Json(nullptr)}};
}

Json CartItemDto::getRows() const {
    return Json{{"index", id()},         {"name", name()},         {"tax", taxPercentage()},
                {"price", priceNoTax()}, {"quantity", quantity()}, {"total", "totalBill"},
                {"delete", ""}};
}

std::string CartItemDto::baseText() const {
    return "CartItemDto{idRM: " + (idRM_ ? std::to_string(*idRM_) : std::string("null")) +
           ", quantityRM: " + std::to_string(quantityRM_) + ", productRM: " + productRM_->toString() +
           ", staffDiscountRM: " + (staffDiscountRM_ ? staffDiscountRM_->toString() : std::string("null")) + "}";
}

std::string CartItemDto::toString() const { return baseText(); }

// The product and discount are compared by pointer, so rows holding separate objects with the same
// contents are unequal. The virtual kind() keeps a plain row from equalling a row of another kind.
bool CartItemDto::equals(const CartItemEntity& other) const {
    return other.kind() == kind() && other.idRM() == idRM_ && other.quantity() == quantityRM_ &&
           other.orderUuid() == orderUuid_ && other.product() == productRM_ &&
           other.staffDiscount() == staffDiscountRM_;
}

// Pointers are hashed to match equals. Leaving out the kind can only add collisions, since equal
// rows still hash alike.
std::size_t CartItemDto::hash() const {
    return std::hash<std::optional<int64_t>>{}(idRM_) ^ std::hash<int64_t>{}(quantityRM_) ^
           std::hash<std::optional<std::string>>{}(orderUuid_) ^ std::hash<const ProductDto*>{}(productRM_.get()) ^
           std::hash<const DiscountDto*>{}(staffDiscountRM_.get());
}

}  // namespace pos
