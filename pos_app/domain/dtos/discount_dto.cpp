/*
 * Builds a discount's debug text from its type and yen alone, leaving out the optional values.
 */
#include "domain/dtos/discount_dto.h"

namespace pos {

std::string toString(DiscountType type) { return "DiscountType." + std::string(enumText(type)); }

std::string DiscountDto::toString() const {
    // The qualifier is needed because the member toString hides the free function.
    return "DiscountDto{type: " + pos::toString(typeRM) + ", yen: " + std::to_string(yenRM) + "}";
}

}  // namespace pos
