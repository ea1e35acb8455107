/*
 * Checks how the rows of a stored cart become the lines of a receipt. Rows are stored newest first
 * and printed oldest first, rows of one code and price merge, and a coupon follows the row it was
 * applied to. StoredCart builds the carts, ReceiptLines::group turns them into lines, and printed
 * flattens those into Expected values that can be compared and shown on failure.
 */
#include "application/printing/receipt_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "domain/dtos/product_dto.h"
#include "support/stored_cart.h"

namespace pos {
namespace {

using test::StoredCart;

// A line as the receipt prints it: code, quantity, unit price, coupons.
struct Expected {
    std::string code;
    int64_t quantity;
    int64_t sellPrice;
    // Defaulted so that a table entry without coupons can stop after the price.
    std::vector<ReceiptCoupon> coupons = {};

    // Compares member by member, so the order of the coupons counts as well as their content.
    bool operator==(const Expected&) const = default;
};

std::vector<Expected> printed(const std::vector<ReceiptLine>& lines) {
    std::vector<Expected> out;
    for (const auto& line : lines) {
        out.push_back(Expected{line.product->product()->code(), line.product->quantity(), line.product->sellPrice(),
                               line.coupons});
    }
    return out;
}

// gtest finds this by argument-dependent lookup and shows a mismatched line as, say, "A x2 @300
// [first -10; second -20; ]".
std::ostream& operator<<(std::ostream& os, const Expected& e) {
    os << e.code << " x" << e.quantity << " @" << e.sellPrice << " [";
    for (const auto& c : e.coupons) os << c.name << " -" << c.couponValue << "; ";
    return os << "]";
}

struct GroupingCase {
    const char* name;
    StoredCart cart;  // top to bottom, as stored: newest product first
    std::vector<Expected> lines;
};

TEST(ReceiptLinesTest, GroupsAStoredCartIntoPrintedLines) {
    // A merged line stands where its oldest row stood: A x2, B, A x3 as stored gives A x5 and then
    // B. A coupon's fourth value, 99 or -1 here, matches no row, so the price decides among the
    // codes it applies to: of A at 100, B at 700 and C at 500, B takes it.
    const GroupingCase cases[] = {
        {"the oldest product prints first",
         StoredCart().product({"B", "newer"}).product({"A", "older"}),
         {{"A", 1, 100}, {"B", 1, 100}}},
        {"rows of one product at one price merge, quantities summed",
         StoredCart().product({"A", "a", 2, 150}).product({"B", "b"}).product({"A", "a", 3, 150}),
         {{"A", 5, 150}, {"B", 1, 100}}},
        {"rows of one product at different prices stay apart",
         StoredCart().product({"A", "a", 1, 120}).product({"A", "a", 2, 150}),
         {{"A", 2, 150}, {"A", 1, 120}}},
        {"a coupon prints under the row it was applied to, not the dearest",
         StoredCart()
             .product({"DEAR", "dear", 1, 900})
             .coupon({"50 off", 50, {"CHEAP", "DEAR"}})
             .product({"CHEAP", "cheap", 1, 100}),
         {{"CHEAP", 1, 100, {{"50 off", 50}}}, {"DEAR", 1, 900}}},
        {"the coupons of merged rows print under the merged line, in stored order reversed",
         StoredCart()
             .coupon({"second", 20, {"A"}})
             .product({"A", "a", 1, 300})
             .coupon({"first", 10, {"A"}})
             .product({"A", "a", 1, 300}),
         {{"A", 2, 300, {{"first", 10}, {"second", 20}}}}},
        {"a coupon on a row of another price stays with that row",
         StoredCart().coupon({"on the cheaper", 30, {"A"}}).product({"A", "a", 1, 200}).product({"A", "a", 1, 300}),
         {{"A", 1, 300}, {"A", 1, 200, {{"on the cheaper", 30}}}}},
        {"a coupon whose row is unknown goes to the dearest line it applies to",
         StoredCart()
             .coupon({"lost", 40, {"A", "B", "C"}, 99})
             .product({"C", "c", 1, 500, 10, false, 500})
             .product({"B", "b", 1, 700, 10, false, 700})
             .product({"A", "a", 1, 100, 10, false, 100}),
         {{"A", 1, 100}, {"B", 1, 700, {{"lost", 40}}}, {"C", 1, 500}}},
        {"of equally dear lines the earliest takes an unknown row's coupon",
         StoredCart().coupon({"lost", 40, {"A", "B"}, -1}).product({"B", "b", 1, 700}).product({"A", "a", 1, 700}),
         {{"A", 1, 700, {{"lost", 40}}}, {"B", 1, 700}}},
        {"a coupon that applies to no line of the sale is left off",
         StoredCart().coupon({"stray", 40, {"Z"}, -1}).product({"A", "a"}),
         {{"A", 1, 100}}},
        {"no rows, no lines", StoredCart(), {}},
    };
    for (const GroupingCase& c : cases) {
        EXPECT_EQ(printed(ReceiptLines::group(c.cart.build())), c.lines) << c.name;
    }
}

TEST(ReceiptLinesTest, AMergedLineKeepsItsFirstRowApartFromTheQuantity) {
    // The row stored first is the newer one. The merged line takes its name, tax rate and pharmacy
    // flag from the older row, and sums the quantity over both, 2 + 1 = 3. The cart stays in a
    // variable so that it can be looked at again after the grouping.
    const Cart rows = StoredCart()
                          .product({"A", "second name", 2, 150, 8, true})
                          .product({"A", "first name", 1, 150, 10, false})
                          .build();
    const auto lines = ReceiptLines::group(rows);
    // Ends the test on any other count, since lines[0] would be out of bounds for an empty result.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].product->quantity(), 3);
    EXPECT_EQ(lines[0].product->name14(), "first name");
    EXPECT_EQ(lines[0].product->taxPercentage(), 10);
    EXPECT_FALSE(lines[0].product->isPharmacy());
    // The stored rows themselves are values and stay as they were.
    EXPECT_EQ(rows[1]->quantity(), 1);
}

}  // namespace
}  // namespace pos
