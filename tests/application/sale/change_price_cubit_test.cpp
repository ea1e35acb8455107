/*
 * Checks how a price typed into the price dialog becomes a new cart row, or is refused. Each test
 * opens a ChangePriceCubit on one row, feeds it the field's text through onNewPrice() and reads
 * the row that confirm() returns. The result is stored as a discount from the product's list
 * price, so a typed price equal to the list price, zero or an empty field gives a plain row.
 * Prices above the list price are refused with a message in the state.
 */
#include "application/sale/change_price_cubit.h"

#include <gtest/gtest.h>

#include "domain/dtos/cart_item_dto.h"
#include "domain/dtos/changed_price_cart_item_dto.h"
#include "domain/dtos/discount_dto.h"
#include "domain/dtos/strategy_cart_item_dto.h"
#include "generated/s.h"

namespace pos {
namespace {

// Tea at 1,000 yen before tax, 10 % tax, the third row of the cart, two of it.
std::shared_ptr<const ProductDto> tea() {
    // A new object on each call, so a test that compares product pointers has to keep the one it
    // built the row from.
    auto product = std::make_shared<ProductDto>();
    product->idRM = 101;
    product->codeRM = "4901234567894";
    product->name25RM = "緑茶";
    product->priceRM = 1000;
    product->taxPercentageRM = 10;
    return product;
}

CartItem plainRow(const std::shared_ptr<const ProductDto>& product) {
    return std::make_shared<const CartItemDto>(product, CartItemValues{.idRM = 3, .quantityRM = 2});
}

CartItem changedRow(const std::shared_ptr<const ProductDto>& product, int64_t yen) {
    // The yen are what comes off the list price, not the new price: 300 on the tea sells it for
    // 700.
    return std::make_shared<const ChangedPriceCartItemDto>(
        product, CartItemValues{.idRM = 3, .quantityRM = 2, .staffDiscountRM = StaffDiscountDto::fromYen(yen)});
}

// One price typed on the keypad (as the field shows it), then Continue.
struct PriceEdit {
    const char* name;
    int64_t heldDiscount;  // the row's price change when the dialog opens; 0: a plain row
    std::string typed;
    std::string withTax;  // the price with tax shown while it is typed
    bool refused;
    // The defaults describe a plain row, so the cases that end at the list price, or are refused,
    // leave both out.
    CartItemKind kind = CartItemKind::plain;
    int64_t discount = 0;
};

void PrintTo(const PriceEdit& c, std::ostream* out) { *out << c.name; }

// The messages in English.
class ChangePriceCubitTest : public ::testing::Test {
protected:
    void SetUp() override { S::load(Locale{"en", {}, {}}); }
};

class ChangePriceEditTest : public ChangePriceCubitTest, public ::testing::WithParamInterface<PriceEdit> {};

TEST_P(ChangePriceEditTest, LeavesTheRowItShould) {
    const PriceEdit& c = GetParam();
    const auto product = tea();
    // A held discount of 0 selects the plain row, so no case can stand for a changed row with a
    // discount of zero.
    const CartItem row = c.heldDiscount ? changedRow(product, c.heldDiscount) : plainRow(product);
    ChangePriceCubit cubit(row);
    cubit.onNewPrice(c.typed);
    EXPECT_EQ(cubit.state().newPriceIncludeTax, c.withTax);

    const auto result = cubit.confirm();
    if (c.refused) {
        EXPECT_FALSE(result.has_value());
        EXPECT_EQ(cubit.state().error, S::current().error_pos_022()) << "the message stays under the field";
        // A refused price has no row to look at, and reading the empty result below would be an
        // error.
        return;
    }
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(cubit.state().error, "");
    const CartItem& changed = *result;
    EXPECT_EQ(changed->kind(), c.kind);
    // A plain row may carry no discount object at all; that counts as 0 here.
    EXPECT_EQ(changed->staffDiscount() ? changed->staffDiscount()->yen() : 0, c.discount);
    EXPECT_EQ(changed->product(), product) << "the same product: the checkout finds the row by it";
    EXPECT_EQ(changed->id(), 3);
    EXPECT_EQ(changed->quantity(), 2);
    EXPECT_EQ(row->staffDiscount() ? row->staffDiscount()->yen() : 0, c.heldDiscount) << "the row itself is a copy";
}

// The discount is list price minus typed price: 1,000 - 900 = 100, with 990 shown including tax.
// The tax price is rounded to whole yen: 1.1 shows as 1, and 109,999,998.9 as 109,999,999.
INSTANTIATE_TEST_SUITE_P(
    Edits, ChangePriceEditTest,
    ::testing::Values(PriceEdit{"Lower", 0, "900", "990", false, CartItemKind::changedPrice, 100},
                      PriceEdit{"OneYen", 0, "1", "1", false, CartItemKind::changedPrice, 999},
                      PriceEdit{"EqualToTheListPrice", 0, "1,000", "1,100", false},
                      PriceEdit{"OneAboveTheListPrice", 0, "1,001", "1,101", true},
                      PriceEdit{"TheKeypadsLargest", 0, "99,999,999", "109,999,999", true},
                      PriceEdit{"EmptyResetsAChangedPrice", 300, "", "", false},
                      PriceEdit{"ZeroResetsAChangedPrice", 300, "0", "", false},
                      PriceEdit{"EmptyOnAPlainRow", 0, "", "", false},
                      PriceEdit{"ChangedAgain", 300, "800", "880", false, CartItemKind::changedPrice, 200}),
    [](const ::testing::TestParamInfo<PriceEdit>& tested) { return std::string(tested.param.name); });

TEST_F(ChangePriceCubitTest, ATypedPriceDeletedAgainGoesBackToTheRowsOwnChange) {
    ChangePriceCubit cubit(changedRow(tea(), 300));
    EXPECT_EQ(cubit.state().discount, "300");
    // Every key press hands over the whole text of the field, not the new digit. After "950" the
    // discount is 1,000 - 950 = 50 and the price with tax 1,045.
    for (const char* typed : {"9", "95", "950"}) cubit.onNewPrice(typed);
    EXPECT_EQ(cubit.state().discount, "50");
    EXPECT_EQ(cubit.state().newPriceIncludeTax, "1,045");
    cubit.onNewPrice("1,050");
    EXPECT_EQ(cubit.state().discount, "-50") << "above the list price, refused on Continue";
    // Passing through "105", "10" and "1" must leave nothing behind: once the field is empty, the
    // row's own 300 is shown again.
    for (const char* typed : {"105", "10", "1", ""}) cubit.onNewPrice(typed);
    EXPECT_EQ(cubit.state().discount, "300");
    EXPECT_EQ(cubit.state().newPriceIncludeTax, "");
    EXPECT_EQ(cubit.state().error, "");
}

TEST_F(ChangePriceCubitTest, ANegotiatedRowIsPricedFromTheListPrice) {
    const auto product = tea();
    StrategyProductDto price;
    price.newPriceRM = 800;
    price.productCodeRM = product->code();
    const CartItem row = std::make_shared<const StrategyCartItemDto>(
        std::make_shared<const StrategyProductDto>(price), product, CartItemValues{.idRM = 0, .quantityRM = 1});
    ChangePriceCubit cubit(row);
    // The base is the product's 1,000 and not the negotiated 800, so typing 700 below gives a
    // discount of 300 rather than 100.
    EXPECT_EQ(cubit.price(), 1000);
    cubit.onNewPrice("700");
    const auto result = cubit.confirm();
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ((*result)->kind(), CartItemKind::changedPrice);
    EXPECT_EQ((*result)->staffDiscount()->yen(), 300);
}

TEST_F(ChangePriceCubitTest, AProductWithoutAPriceRefusesEveryPositivePrice) {
    // Copied because tea() hands out a const product, and the list price has to be removed from
    // it.
    auto product = std::make_shared<ProductDto>(*tea());
    product->priceRM.reset();
    ChangePriceCubit cubit(plainRow(product));
    // One yen is the smallest positive price, and with no list price to compare with it is refused
    // already.
    cubit.onNewPrice("1");
    EXPECT_FALSE(cubit.confirm().has_value());
    EXPECT_EQ(cubit.state().error, S::current().error_pos_022());
}

}  // namespace
}  // namespace pos
