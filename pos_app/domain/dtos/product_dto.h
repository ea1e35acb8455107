#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "domain/core/defaulting_codec.h"
#include "domain/core/record.h"

namespace pos {

// A product of the store server's master (table `products`). The register
// only reads products. The other forms of a product (search row, held-cart
// join, stored sale line) derive from it and answer a few getters their own
// way, so the getters that differ are virtual; cart rows hold the product as
// a shared, immutable object and compare it by identity.
class ProductDto {
public:
    std::optional<int64_t> idRM;
    std::optional<int64_t> pId;
    std::optional<std::string> codeRM;
    std::optional<std::string> countUnitRM;
    std::optional<std::string> name14RM;
    std::optional<std::string> name25RM;
    std::optional<int64_t> priceRM;
    std::optional<int64_t> quantityRM;
    std::optional<std::string> manufacturerNameRM;
    int64_t taxPercentageRM = 0;
    std::optional<bool> isPharmacyRM;
    std::optional<int64_t> maxDiscountRM;
    std::optional<int64_t> afterDiscountPriceRM;
    std::optional<int64_t> finalPriceRM;
    std::optional<int64_t> standardPriceRM;
    std::optional<std::string> advantageRM;
    std::optional<int64_t> salePointRM;
    std::optional<double> sizeHeightRM;
    std::optional<double> sizeLengthRM;
    std::optional<double> sizeWidthRM;
    std::optional<int64_t> retailPrice;
    std::optional<std::string> productCommonCodeRM;
    std::optional<std::string> assuranceUnitRM;
    std::optional<double> timeEnsuresRm;
    std::optional<std::string> imageUrlRM;  // not stored; filled by the search that shows it
    std::optional<bool> isNegotiableRM;
    std::optional<std::string> categoryLever2RM;  // the level-2 category; its callers know it by this name
    std::optional<DateTime> deletedAtRM;

    ProductDto() = default;
    ProductDto(const ProductDto&) = default;
    ProductDto& operator=(const ProductDto&) = default;
    virtual ~ProductDto() = default;

    virtual int64_t id() const { return idRM.value_or(-1); }
    virtual std::string code() const { return codeRM.value_or(""); }
    virtual int64_t taxPercentage() const { return taxPercentageRM; }
    virtual int64_t price() const { return priceRM.value_or(0); }

    const std::optional<std::string>& name14() const { return name14RM; }
    const std::optional<std::string>& name25() const { return name25RM; }
    const std::optional<bool>& isPharmacy() const { return isPharmacyRM; }
    const std::optional<int64_t>& quantity() const { return quantityRM; }
    const std::optional<std::string>& imageUrl() const { return imageUrlRM; }
    const std::optional<bool>& isNegotiable() const { return isNegotiableRM; }

    // (taxPercentage + 100) / 100 is formed first, so the result carries the
    // factor's rounding: 100 yen at 10 % gives 110.00000000000001.
    double priceIncludeTax() const;
    double getPriceAfterDiscount(double discount) const { return static_cast<double>(price()) - discount; }
    double getPriceAfterDiscountIncludeTax(double discount) const;

    Json getRows() const;
    std::string toString() const;

    // The columns that every stored form of a product shares, in their order
    // around id, code and tax percentage.
    static constexpr auto namesAndStock() {
        return std::tuple{field("unit_type", &ProductDto::countUnitRM),
                          field("name_full_size_14", &ProductDto::name14RM),
                          field("name_full_size_25", &ProductDto::name25RM),
                          field("price", &ProductDto::priceRM),
                          field("quantity", &ProductDto::quantityRM),
                          field("name_manufacturer", &ProductDto::manufacturerNameRM)};
    }
    static constexpr auto restOfColumns() {
        return std::tuple{field("is_pharma_self_medication", &ProductDto::isPharmacyRM),
                          field("max_discount_rate", &ProductDto::maxDiscountRM),
                          field("after_discount_price", &ProductDto::afterDiscountPriceRM),
                          field("final_price", &ProductDto::finalPriceRM),
                          field("standard_price", &ProductDto::standardPriceRM),
                          field("advantage", &ProductDto::advantageRM),
                          field("sale_point", &ProductDto::salePointRM),
                          field("size_height", &ProductDto::sizeHeightRM),
                          field("size_length", &ProductDto::sizeLengthRM),
                          field("size_width", &ProductDto::sizeWidthRM),
                          field("retail_price", &ProductDto::retailPrice),
                          field("product_common_code", &ProductDto::productCommonCodeRM),
                          field("quality_assurance_unit", &ProductDto::assuranceUnitRM),
                          field("value_time_ensures_quality", &ProductDto::timeEnsuresRm),
                          field("price_info_is_negotiation", &ProductDto::isNegotiableRM),
                          field("category_level_2", &ProductDto::categoryLever2RM),
                          field("deleted_at", &ProductDto::deletedAtRM)};
    }

    static constexpr auto columns() {
        return std::tuple_cat(std::tuple{field("id", &ProductDto::idRM), field("p_id", &ProductDto::pId),
                                         field("code", &ProductDto::codeRM)},
                              namesAndStock(),
                              std::tuple{field("tax_percentage", &ProductDto::taxPercentageRM, OrDefault<int64_t>{0})},
                              restOfColumns());
    }
};

// Products are not listed as entries; asking for them does not compile.
template <typename R>
requires Record<R> && std::derived_from<R, ProductDto> std::vector<std::pair<std::string, Json>> entries(const R&)
= delete;

}  // namespace pos
