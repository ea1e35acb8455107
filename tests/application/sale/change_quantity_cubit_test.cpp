/*
 * Checks the quantity dialog: the texts of the field go through ChangeQuantityCubit::onChanged(),
 * and chosen() answers the product's id with the quantity, or nothing. Only the last text counts,
 * and canConfirm() has to agree with chosen() in every case. An empty field answers nothing and
 * shows no error, while zero or a text that is no number answers nothing and shows one.
 */
#include "application/sale/change_quantity_cubit.h"

#include <gtest/gtest.h>

#include "generated/s.h"

namespace pos {
namespace {

std::shared_ptr<const ProductDto> product(std::optional<int64_t> id) {
    auto made = std::make_shared<ProductDto>();
    made->idRM = id;
    made->name25RM = "緑茶";
    return made;
}

// The field's texts one after the other (as the keypad leaves them), and what
// Confirmation then answers.
struct QuantityEdit {
    const char* name;
    std::vector<std::string> texts;
    // Empty when nothing may be confirmed, which also stands for a button that cannot be pressed.
    std::optional<int64_t> chosen;
    bool message = false;  // "Can't smaller than zero" under the field
};

void PrintTo(const QuantityEdit& c, std::ostream* out) { *out << c.name; }

// The messages in English.
class ChangeQuantityCubitTest : public ::testing::Test {
protected:
    void SetUp() override { S::load(Locale{"en", {}, {}}); }
};

class ChangeQuantityEditTest : public ChangeQuantityCubitTest, public ::testing::WithParamInterface<QuantityEdit> {};

TEST_P(ChangeQuantityEditTest, AnswersOnlyAQuantityTheFieldShows) {
    const QuantityEdit& c = GetParam();
    ChangeQuantityCubit cubit(product(101));
    // Fed in order on one cubit, so an earlier text or its error could leak into the answer: "5",
    // "" and "7" must give 7.
    for (const auto& text : c.texts) cubit.onChanged(text);
    EXPECT_EQ(cubit.state().canConfirm(), c.chosen.has_value());
    const auto chosen = cubit.chosen();
    if (c.chosen) {
        ASSERT_TRUE(chosen.has_value());
        EXPECT_EQ(*chosen, (ChangeQuantityCubit::Chosen{101, *c.chosen}));
    } else {
        EXPECT_FALSE(chosen.has_value());
    }
    EXPECT_EQ(cubit.state().error, c.message ? S::current().can_smaller_than_zero() : std::string());
}

// Thousands separators are part of the text the field hands over: "99,999,999" has to be read as
// 99999999.
INSTANTIATE_TEST_SUITE_P(Edits, ChangeQuantityEditTest,
                         ::testing::Values(QuantityEdit{"Untouched", {}, std::nullopt}, QuantityEdit{"Three", {"3"}, 3},
                                           QuantityEdit{"Zero", {"0"}, std::nullopt, true},
                                           QuantityEdit{"ZerosAfterADigit", {"1", "100"}, 100},
                                           QuantityEdit{"TheKeypadsLargest", {"99,999,999"}, 99999999},
                                           QuantityEdit{"TypedThenDeleted", {"5", ""}, std::nullopt},
                                           QuantityEdit{"ClearedThenTyped", {"5", "", "7"}, 7},
                                           QuantityEdit{"NoNumber", {"5", "abc"}, std::nullopt, true}),
                         [](const ::testing::TestParamInfo<QuantityEdit>& tested) {
                             return std::string(tested.param.name);
                         });

TEST_F(ChangeQuantityCubitTest, AProductWithoutIdOrNameAnswersMinusOneAndShowsNoName) {
    auto nameless = std::make_shared<ProductDto>();
    ChangeQuantityCubit cubit(nameless);
    EXPECT_EQ(cubit.productName(), "");
    cubit.onChanged("2");
    // A missing id does not block the answer: -1 takes its place and the quantity 2 is still
    // returned.
    EXPECT_EQ(cubit.chosen(), (ChangeQuantityCubit::Chosen{-1, 2}));
}

}  // namespace
}  // namespace pos
