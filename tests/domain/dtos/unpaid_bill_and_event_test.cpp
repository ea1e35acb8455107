/*
 * Checks the written keys and table cells of unpaid bills and events, and when queries without
 * filters count as equal. toJson gives the id, while getRows puts the text No in the index cell.
 * The queries have no filter values to compare, so their kind alone decides.
 */
#include <gtest/gtest.h>

#include "domain/core/basic_query.h"
#include "domain/dtos/event_dto.h"
#include "domain/dtos/event_query.h"
#include "domain/dtos/pos_info_query.h"
#include "domain/dtos/unpaid_bill_dto.h"
#include "domain/dtos/unpaid_bill_query.h"

namespace pos {
namespace {

TEST(UnpaidBillDto, WritesCamelCaseKeysAndItsTableRow) {
    const UnpaidBillDto bill{.idRM = 4, .amountRM = 12000, .customerNameRM = "A", .invoiceCodeRM = "X"};
    EXPECT_EQ(toJson(bill).dump(), R"({"id":4,"amount":12000,"customerName":"A","invoiceCode":"X"})");
    // The cell key is Index with a capital here, while the event row uses index.
    EXPECT_EQ(getRows(bill).dump(), R"({"Index":"No","invoiceCode":"X","customerName":"A","amount":12000})");
    EXPECT_EQ(entries(bill).back().first, "invoiceCode");
}

TEST(EventDto, WritesItsFieldNamesAndShowsNoInTheIndexCell) {
    const EventDto event{.idRM = 2, .eventNameRM = "春の感謝祭"};
    EXPECT_EQ(toJson(event).dump(), R"({"id":2,"eventName":"春の感謝祭"})");
    EXPECT_EQ(getRows(event).dump(), R"({"index":"No","eventName":"春の感謝祭"})");
}

// The tables without filters compare their criteria to know whether to reload.
TEST(QueriesWithoutFilters, EqualTheirOwnKindOnly) {
    const UnpaidBillQuery bills1, bills2;
    const EventQuery events1, events2;
    const PosInfoQuery registers1, registers2;
    const BasicQuery basic;

    // Through the base, as the queries are compared: C++20 finds a derived == derived ambiguous.
    EXPECT_TRUE(bills1 == static_cast<const BaseQuery&>(bills2));
    EXPECT_TRUE(events1 == static_cast<const BaseQuery&>(events2));
    EXPECT_TRUE(registers1 == static_cast<const BaseQuery&>(registers2));

    // Tried from both sides, since the left operand may pick the comparison that runs.
    EXPECT_FALSE(bills1 == basic);
    EXPECT_FALSE(basic == bills1);
    // The three kinds are compared in a ring, so each pair is covered once.
    EXPECT_FALSE(bills1 == static_cast<const BaseQuery&>(events1));
    EXPECT_FALSE(events1 == static_cast<const BaseQuery&>(registers1));
    EXPECT_FALSE(registers1 == static_cast<const BaseQuery&>(bills1));
}

}  // namespace
}  // namespace pos
