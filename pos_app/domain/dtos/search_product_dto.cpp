/*
 * Turns a product into a search row with its gaps filled, and turns that row into the JSON cells
 * of the search table.
 */
#include "domain/dtos/search_product_dto.h"

namespace pos {

SearchProductDto SearchProductDto::fromProductEntity(const ProductDto& product) {
    SearchProductDto row;
    // These four go through the accessors, so any fallback an accessor applies is stored in the
    // row.
    row.idRM = product.id();
    row.codeRM = product.code();
    row.priceRM = product.price();
    row.taxPercentageRM = product.taxPercentage();
    // The loop walks pointers to members, which work on both objects because the row derives from
    // ProductDto. The list needs one common type, so only members of the same optional text type
    // can join it.
    for (auto text :
         {&ProductDto::countUnitRM, &ProductDto::name14RM, &ProductDto::name25RM, &ProductDto::manufacturerNameRM,
          &ProductDto::advantageRM, &ProductDto::productCommonCodeRM, &ProductDto::assuranceUnitRM}) {
        row.*text = (product.*text).value_or("");
    }
    for (auto count : {&ProductDto::quantityRM, &ProductDto::maxDiscountRM, &ProductDto::salePointRM}) {
        row.*count = (product.*count).value_or(0);
    }
    row.isPharmacyRM = product.isPharmacyRM.value_or(false);
    row.finalPriceRM = product.finalPriceRM;
    row.afterDiscountPriceRM = product.afterDiscountPriceRM;
    row.standardPriceRM = product.standardPriceRM;
    // An absent size becomes -1.0 and so stays distinct from a stored 0.0, whereas an absent count
    // above can no longer be told from a real 0.
    for (auto size : {&ProductDto::sizeHeightRM, &ProductDto::sizeWidthRM, &ProductDto::sizeLengthRM}) {
        row.*size = (product.*size).value_or(-1.0);
    }
    row.timeEnsuresRm = product.timeEnsuresRm.value_or(0.0);
    row.imageUrlRM = product.imageUrlRM;
    return row;
}

// The fallbacks are still needed for a row that was not made by fromProductEntity. Only the image
// stays null when absent.
Json SearchProductDto::getRows() const {
    return Json{{"select", ""},
                {"image", imageUrlRM ? Json(*imageUrlRM) : Json(nullptr)},
                {"code", codeRM.value_or("")},
                {"name", name25RM.value_or("")},
                {"unit", countUnitRM.value_or("")},
                {"price", priceRM.value_or(0)},
                {"inventory", quantityRM.value_or(0)}};
}

}  // namespace pos
