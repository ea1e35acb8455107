/*
 * Pins how products and their variants are read, written, priced and shown, together with contract
 * prices and small catalogue records. ProductDto holds the stored columns, and its price
 * calculations go through getters that the joined and detail forms answer from their own values,
 * so a call through a ProductDto reference must still give the variant's answer.
 * SearchProductDto::fromProductEntity uses the same getters to flatten a product into a search
 * row. Absent values stay empty in the fields and take defaults only in getters and search rows,
 * with a few exceptions checked here.
 */
#include "domain/dtos/product_dto.h"

#include <gtest/gtest.h>

#include "domain/dtos/category_dto.h"
#include "domain/dtos/contract_product_dto.h"
#include "domain/dtos/detail_product_dto.h"
#include "domain/dtos/join_table_product_dto.h"
#include "domain/dtos/products_product_links_dto.h"
#include "domain/dtos/search_product_dto.h"
#include "domain/dtos/strategy_product_dto.h"
#include "domain/dtos/supplier_dto.h"

namespace pos {
namespace {

// The expected column order, used for both the field list and the keys actually written, so the
// two cannot drift apart.
const std::vector<std::string> productKeys{"id",
                                           "p_id",
                                           "code",
                                           "unit_type",
                                           "name_full_size_14",
                                           "name_full_size_25",
                                           "price",
                                           "quantity",
                                           "name_manufacturer",
                                           "tax_percentage",
                                           "is_pharma_self_medication",
                                           "max_discount_rate",
                                           "after_discount_price",
                                           "final_price",
                                           "standard_price",
                                           "advantage",
                                           "sale_point",
                                           "size_height",
                                           "size_length",
                                           "size_width",
                                           "retail_price",
                                           "product_common_code",
                                           "quality_assurance_unit",
                                           "value_time_ensures_quality",
                                           "price_info_is_negotiation",
                                           "category_level_2",
                                           "deleted_at"};

TEST(ProductDto, ReadsARowAndWritesEveryColumnInOrder) {
    // Only ten of the 27 columns are given; the rest must still appear when the product is
    // written. The id of 7.9 checks that a fraction is dropped, not rounded up to 8.
    const Json row{{"id", 7.9},
                   {"p_id", 70},
                   {"code", "4901234567894"},
                   {"price", 298},
                   {"tax_percentage", 8},
                   {"size_height", 120},
                   {"retail_price", 350},
                   {"deleted_at", nullptr},
                   {"name_full_size_14", "緑茶"},
                   {"price_info_is_negotiation", true}};
    const auto product = fromJson<ProductDto>(row);
    EXPECT_EQ(product.id(), 7);
    EXPECT_EQ(product.pId, 70);
    EXPECT_EQ(product.retailPrice, 350);
    EXPECT_EQ(product.sizeHeightRM, 120.0);
    EXPECT_EQ(product.isNegotiable(), true);

    const Json written = toJson(product);
    std::vector<std::string> keys;
    for (const auto& [key, value] : written.items()) keys.push_back(key);
    EXPECT_EQ(keys, productKeys);
    EXPECT_EQ(fields<ProductDto>(), productKeys);
    // Compares with the first writing and not with the source row, which has fewer keys and an id
    // that changed from 7.9 to 7.
    EXPECT_EQ(toJson(fromJson<ProductDto>(written)), written);
}

TEST(ProductDto, AbsentValuesAnswerDefaultsButAreWrittenAsNull) {
    const auto product = fromJson<ProductDto>(Json::object());
    EXPECT_EQ(product.id(), -1);
    EXPECT_EQ(product.code(), "");
    EXPECT_EQ(product.price(), 0);
    EXPECT_EQ(product.taxPercentage(), 0);
    EXPECT_EQ(product.priceIncludeTax(), 0.0);
    // The discount is subtracted without a lower limit: an absent price counts as 0, so 0 - 50
    // gives -50.
    EXPECT_EQ(product.getPriceAfterDiscount(50), -50.0);
    const Json written = toJson(product);
    EXPECT_TRUE(written["id"].is_null());
    EXPECT_TRUE(written["code"].is_null());
    // The tax rate is the exception to null for absent: it is written as 0.
    EXPECT_EQ(written["tax_percentage"], 0);

    EXPECT_THROW(fromJson<ProductDto>(Json{{"price", "298"}}), RecordTypeError);
    EXPECT_THROW(fromJson<ProductDto>(Json{{"is_pharma_self_medication", 1}}), RecordTypeError);
    // The kind of error depends on the fault: a wrong JSON type is a type error, while text that
    // is no date is a format error. The deletion time is therefore strict.
    EXPECT_THROW(fromJson<ProductDto>(Json{{"deleted_at", "yesterday"}}), RecordFormatError);
}

TEST(ProductDto, PricesWithTaxCarryTheFactorsRounding) {
    struct Case {
        int64_t price, tax;
        double discount, withTax, afterDiscountWithTax;
    };
    // The trailing digits are intended, since the values are compared exactly. Price times a
    // factor such as 1.1 gives 110.00000000000001 for 100, while adding 10 % separately would give
    // 110 and fail. The discount comes off before the tax: (1000 - 100) x 1.1 = 990.0000000000001.
    const Case cases[] = {
        {100, 10, 0, 110.00000000000001, 110.00000000000001},
        {1000, 10, 100, 1100.0, 990.0000000000001},
        {298, 8, 0, 321.84000000000003, 321.84000000000003},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.price);
        ProductDto p;
        p.priceRM = c.price;
        p.taxPercentageRM = c.tax;
        EXPECT_EQ(p.priceIncludeTax(), c.withTax);
        EXPECT_EQ(p.getPriceAfterDiscountIncludeTax(c.discount), c.afterDiscountWithTax);
    }
}

TEST(ProductForms, AnswerTheirOwnIdCodeTaxAndPrice) {
    // Both sets of keys are present with different values, so an answer of 1, "other" or 10 would
    // show that the plain key was read instead of the one prefixed with "p.".
    const Json joined{{"id", 1},          {"code", "other"},       {"tax_percentage", 10}, {"p.id", 7},
                      {"p.code", "4901"}, {"p.tax_percentage", 8}, {"price", 120}};
    const auto join = fromJson<JoinTableProductDto>(joined);
    EXPECT_EQ(join.id(), 7);
    EXPECT_EQ(join.code(), "4901");
    EXPECT_EQ(join.taxPercentage(), 8);
    // Calling through the base type shows that the calculation asks the joined form for its rate:
    // 120 x 1.08, not 120 x 1.10.
    const ProductDto& asProduct = join;
    EXPECT_EQ(asProduct.priceIncludeTax(), 120 * 1.08);
    const Json back = toJson(join);
    // The prefixed keys replace the plain ones when writing, so the total stays 27 but "id" is
    // gone and "p.code" moves to the end.
    EXPECT_EQ(back.begin().key(), "p_id");
    EXPECT_EQ((--back.end()).key(), "p.code");
    EXPECT_FALSE(back.contains("id"));
    EXPECT_EQ(back.size(), 27u);
    EXPECT_EQ(toJson(fromJson<JoinTableProductDto>(back)), back);
    // The search row takes its code from the getter, so it receives "4901" and not the plain key's
    // "other".
    EXPECT_EQ(SearchProductDto::fromProductEntity(join).codeRM, "4901");
    const auto bare = fromJson<JoinTableProductDto>(Json::object());
    EXPECT_EQ(bare.id(), -1);
    EXPECT_EQ(bare.code(), "");
    EXPECT_EQ(bare.taxPercentage(), 0);

    // A detail product keeps its price outside the inherited field, which stays empty. Reading
    // priceRM directly would miss it; price() gives 500, and the base calculation gives 500 - 100
    // = 400 without using the selling price.
    const DetailProductDto detail(DetailProductDto::Values{.code = "4901", .price = 500, .sellPrice = 450});
    EXPECT_EQ(detail.priceRM, std::nullopt);
    EXPECT_EQ(detail.price(), 500);
    EXPECT_EQ(static_cast<const ProductDto&>(detail).getPriceAfterDiscount(100), 400.0);
    EXPECT_EQ(detail.id(), -1);
}

TEST(ProductForms, SearchRowFromAnyProduct) {
    // Converting a product with nothing set shows the defaults that are stored in a search row: -1
    // for the id and the sizes, 0 or an empty text elsewhere. The final price is not filled and
    // stays empty.
    ProductDto bare;
    const auto row = SearchProductDto::fromProductEntity(bare);
    EXPECT_EQ(row.idRM, -1);
    EXPECT_EQ(row.codeRM, "");
    EXPECT_EQ(row.priceRM, 0);
    EXPECT_EQ(row.sizeHeightRM, -1.0);
    EXPECT_EQ(row.sizeWidthRM, -1.0);
    EXPECT_EQ(row.sizeLengthRM, -1.0);
    EXPECT_EQ(row.timeEnsuresRm, 0.0);
    EXPECT_EQ(row.name14RM, "");
    EXPECT_EQ(row.quantityRM, 0);
    EXPECT_EQ(row.isPharmacyRM, false);
    EXPECT_EQ(row.finalPriceRM, std::nullopt);
    EXPECT_EQ(row.getRows().dump(),
              R"({"select":"","image":null,"code":"","name":"","unit":"","price":0,"inventory":0})");

    const DetailProductDto detail(DetailProductDto::Values{.code = "4901", .price = 500, .sellPrice = 450});
    // Guards against copying the inherited price field, which is empty for a detail product; the
    // value has to come from price().
    EXPECT_EQ(SearchProductDto::fromProductEntity(detail).priceRM, 500);

    // A row the search statements fill is not a pharmacy item and has no tax
    // rate unless they give one.
    const SearchProductDto fresh;
    EXPECT_EQ(fresh.isPharmacyRM, false);
    EXPECT_EQ(fresh.taxPercentage(), 0);
    EXPECT_EQ(toJson(fresh)["is_pharma_self_medication"], false);

    ProductDto shown;
    shown.idRM = 3;
    shown.codeRM = "4901";
    shown.name14RM = "緑茶";
    shown.priceRM = 150;
    // A plain product's cells start with its id under "no", where a search row has "select". The
    // image and unit cells show fixed words here, and the unset quantity appears as an inventory
    // of 0.
    EXPECT_EQ(shown.getRows().dump(),
              R"({"no":3,"image":"image","code":"4901","name":"緑茶","unit":"unit","price":150,"inventory":0})");
}

TEST(ProductRecords, ContractRowAndCatalogueRecords) {
    // Two values are given in forms that the writer changes: the time has a space instead of T,
    // and the price is the real 980.0, written as 980.
    const Json row{{"created_time", "2024-05-01 10:00:00"},
                   {"new_price", 980.0},
                   {"product_code", "4901"},
                   {"customer_code", "M1"},
                   {"name_full_size_14", "緑茶"}};
    const auto contract = fromJson<ContractProductDto>(row);
    EXPECT_EQ(contract.newPrice(), 980);
    EXPECT_EQ(toJson(contract).dump(),
              R"({"created_time":"2024-05-01T10:00:00.000","new_price":980,"product_code":"4901",)"
              R"("customer_code":"M1","name_full_size_14":"緑茶"})");
    // The five keys are required, so each is removed in turn from a fresh copy of the row and the
    // read must fail.
    for (const char* key : {"created_time", "new_price", "product_code", "customer_code", "name_full_size_14"}) {
        SCOPED_TRACE(key);
        Json missing = row;
        missing.erase(key);
        EXPECT_THROW(fromJson<ContractProductDto>(missing), RecordTypeError);
    }

    // The time is passed in rather than taken from the clock, which makes the fallback below
    // exact.
    const auto now = DateTime::local(2024, 6, 1, 9, 0);
    StrategyProductDto negotiated;
    negotiated.productCodeRM = "4901";
    negotiated.customerCodeRM = "M1";
    negotiated.newPriceRM = 900;
    // With no creation time of its own, the negotiated price takes the given one; once it is set,
    // as on the next line, its own time wins.
    EXPECT_EQ(ContractProductDto::fromNegotiated(negotiated, "緑茶", now).createdTime(), now);
    negotiated.createdTimeRM = DateTime::local(2024, 1, 1);
    EXPECT_EQ(ContractProductDto::fromNegotiated(negotiated, "緑茶", now).createdTime(), *negotiated.createdTimeRM);

    EXPECT_EQ(ProductsProductLinksDto::fromJson(Json{{"id", 1}, {"product_id", 5}, {"product_order", 2}}).productId, 5);
    // Absent keys are accepted by these small records, but a present value of the wrong type still
    // fails the read.
    EXPECT_THROW(ProductsProductLinksDto::fromJson(Json{{"inv_product_id", "x"}}), RecordTypeError);
    EXPECT_EQ(CategoryDto::fromJson(Json{{"name", "飲料"}, {"category_id", 3}}).name, "飲料");
    EXPECT_THROW(CategoryDto::fromJson(Json{{"product_id", true}}), RecordTypeError);
    EXPECT_EQ(SupplierDto{}.toJson(), Json::object());
}

}  // namespace
}  // namespace pos
