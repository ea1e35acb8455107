/*
 * Pins down how an entered price is judged in a price negotiation. The builders make ranks, a
 * product, a member and a seller; referencePrices turns the first three into an upper bound and a
 * floor for that member, and validationMessage and handlePriceCheck judge the typed text against
 * both. Message and check are asserted side by side because they can differ: a licensed seller
 * gets no range message but is asked to confirm. Expected texts come from the loaded string table,
 * so the fixture must load it first.
 */
#include "application/sale/price_negotiation_rules.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "generated/s.h"

namespace pos {
namespace {

// Covers a zero discount, two real ones and a missing one. Id, key and name carry the same number,
// and the names must stay numeric because a test parses them into a member's rank.
std::vector<RankDto> ranks() {
    return {RankDto{.idRM = 1, .discountValueRM = 0, .keyRM = 1, .nameRM = "1"},
            RankDto{.idRM = 2, .discountValueRM = 5, .keyRM = 2, .nameRM = "2"},
            RankDto{.idRM = 3, .discountValueRM = 3, .keyRM = 3, .nameRM = "3"},
            RankDto{.idRM = 4, .discountValueRM = std::nullopt, .keyRM = 4, .nameRM = "4"}};
}

// The second argument is stored in maxDiscountRM and comes back from referencePrices as
// priceForStrategic. An empty price makes a product without a list price.
ProductDto productAt(std::optional<int64_t> price, std::optional<int64_t> strategic = 90) {
    ProductDto product;
    product.idRM = 1;
    product.codeRM = "49120011";
    product.priceRM = price;
    product.maxDiscountRM = strategic;
    product.isNegotiableRM = true;
    return product;
}

CustomerDto memberOfRank(std::optional<int64_t> rank) {
    CustomerDto member;
    member.codeRM = "20000000000000000001";
    member.rankRM = rank;
    return member;
}

UserDto seller(bool licensed) {
    UserDto user;
    user.userCodeRM = "100000000000001";
    user.licencedSellerRM = licensed;
    return user;
}

class PriceNegotiationRulesTest : public ::testing::Test {
protected:
    // The rules and textOf both read the current strings, so a locale has to be loaded before
    // either is called.
    void SetUp() override { S::load(Locale{"en", {}, {}}); }
};

enum class Message { none, required, aboveNormal, belowRegulation };

std::string textOf(Message message) {
    const S& s = S::current();
    switch (message) {
        case Message::none:
            return {};
        case Message::required:
            return s.err_com_001();
        case Message::aboveNormal:
            return s.error_pos_022();
        case Message::belowRegulation:
            return s.error_pos_023();
    }
    return {};
}

TEST_F(PriceNegotiationRulesTest, EnteredPriceGivesItsMessageAndItsCheck) {
    struct Case {
        const char* name;
        std::optional<int64_t> price;  // none: the product has no price
        std::optional<int64_t> rank;   // the member's rank number; none: no rank
        bool licensed;
        std::string entered;
        Message message;
        PriceNegotiationRules::Check check;
    };
    using C = PriceNegotiationRules::Check;
    // Outside the range an unlicensed seller is refused with a message, while a licensed one gets
    // the matching confirmation. No price gives an upper bound of 0, so 1 is too high and 0
    // passes; no rank gives a floor of 0. The text -5 counts as 0, which is under 143, so the
    // licensed seller there gets both the required message and confirmBelow.
    const std::vector<Case> cases{
        // 150 at 5 %: 142.5 rounds to 143 for the table and the check alike.
        {"half yen refused", 150, 2, false, "142", Message::belowRegulation, C::refused},
        {"half yen rounded up accepted", 150, 2, false, "143", Message::none, C::save},
        {"licensed below asks", 150, 2, true, "142", Message::none, C::confirmBelow},
        {"list price is the upper bound", 150, 2, false, "150", Message::none, C::save},
        {"above list price refused", 150, 2, false, "151", Message::aboveNormal, C::refused},
        {"licensed above asks", 150, 2, true, "151", Message::none, C::confirmAbove},
        {"grouped digits are read", 1500, 2, false, "1,425", Message::none, C::save},
        {"1000 at 3 % bound", 1000, 3, false, "970", Message::none, C::save},
        {"1000 at 3 % below", 1000, 3, false, "969", Message::belowRegulation, C::refused},
        {"rank without discount: the list price is the floor", 1000, 4, false, "999", Message::belowRegulation,
         C::refused},
        {"unranked member: anything up to the list price", 150, std::nullopt, false, "0", Message::none, C::save},
        {"rank matching no name", 150, 9, false, "1", Message::none, C::save},
        {"no price: every positive price is too high", std::nullopt, 2, false, "1", Message::aboveNormal, C::refused},
        {"no price: zero passes", std::nullopt, 2, false, "0", Message::none, C::save},
        // An unreadable text is checked as 0.
        {"empty text", 150, 2, false, "", Message::required, C::refused},
        {"blank text", 150, 2, false, "  ", Message::required, C::refused},
        {"not a number", 150, 2, false, "14a", Message::required, C::refused},
        {"a sign is not a number", 150, 2, true, "-5", Message::required, C::confirmBelow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProductDto product = productAt(c.price);
        const ReferencePrices prices = PriceNegotiationRules::referencePrices(ranks(), &product, memberOfRank(c.rank));
        const std::optional<UserDto> user = seller(c.licensed);
        EXPECT_EQ(PriceNegotiationRules::validationMessage(c.entered, prices, user), textOf(c.message));
        EXPECT_EQ(PriceNegotiationRules::handlePriceCheck(c.entered, prices.maxPrice, prices.priceForCustomer, user),
                  c.check);
    }
}

// Compares two separate ways to the same number: the row of the rank table and the floor for a
// member of that rank. Offering exactly that price without a licence must be accepted. At 150 yen
// ranks 2 and 3 fall on half a yen (142.5 and 145.5), where a difference in rounding would show.
TEST_F(PriceNegotiationRulesTest, RankTableShowsTheLowestPriceTheCheckAccepts) {
    const ProductDto product = productAt(150);
    for (const RankDto& rank : ranks()) {
        SCOPED_TRACE(rank.nameRM.value_or(""));
        const int64_t shown = PriceNegotiationRules::rankRowPrice(&product, rank);
        const ReferencePrices prices =
            PriceNegotiationRules::referencePrices(ranks(), &product, memberOfRank(std::stoll(*rank.nameRM)));
        EXPECT_EQ(shown, prices.priceForCustomer);
        const std::optional<UserDto> user = seller(false);
        EXPECT_EQ(PriceNegotiationRules::handlePriceCheck(std::to_string(shown), prices.maxPrice,
                                                          prices.priceForCustomer, user),
                  PriceNegotiationRules::save);
    }
    // The loop only proves that both agree; this fixes the value itself.
    EXPECT_EQ(PriceNegotiationRules::rankRowPrice(&product, ranks()[1]), 143);
}

TEST_F(PriceNegotiationRulesTest, ReferencePricesOfProductAndMember) {
    const ProductDto priced = productAt(1000, 880);
    EXPECT_EQ(PriceNegotiationRules::referencePrices(ranks(), &priced, memberOfRank(3)),
              (ReferencePrices{.priceForStrategic = 880, .priceForCustomer = 970, .maxPrice = 1000}));
    // Without a rank the floor drops to 0 while the list price stays the upper bound.
    EXPECT_EQ(PriceNegotiationRules::referencePrices(ranks(), &priced, memberOfRank(std::nullopt)),
              (ReferencePrices{.priceForStrategic = 880, .priceForCustomer = 0, .maxPrice = 1000}));
    // A price of 0 counts as no price: even the 880 is dropped, and a null product gives the same
    // result.
    const ProductDto unpriced = productAt(0, 880);
    EXPECT_EQ(PriceNegotiationRules::referencePrices(ranks(), &unpriced, memberOfRank(3)), ReferencePrices{});
    EXPECT_EQ(PriceNegotiationRules::referencePrices(ranks(), nullptr, memberOfRank(3)), ReferencePrices{});
    EXPECT_EQ(PriceNegotiationRules::rankRowPrice(&unpriced, ranks()[1]), 0);
    EXPECT_EQ(PriceNegotiationRules::rankRowPrice(nullptr, ranks()[1]), 0);
}

TEST_F(PriceNegotiationRulesTest, WithoutUserNoRangeMessage) {
    const ProductDto product = productAt(150);
    const ReferencePrices prices = PriceNegotiationRules::referencePrices(ranks(), &product, memberOfRank(2));
    // 999 is far above 150, yet without a user no range message appears; an empty text is reported
    // even then.
    EXPECT_EQ(PriceNegotiationRules::validationMessage("999", prices, std::nullopt), "");
    EXPECT_EQ(PriceNegotiationRules::validationMessage("", prices, std::nullopt), textOf(Message::required));
    // Without the right, confirming out of range does nothing.
    EXPECT_EQ(PriceNegotiationRules::handlePriceCheck("999", prices.maxPrice, prices.priceForCustomer, std::nullopt),
              PriceNegotiationRules::refused);
}

}  // namespace
}  // namespace pos
