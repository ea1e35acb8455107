/*
 * Draws hundreds of rows from mock sources of events, prices, counter summaries and unpaid bills,
 * and checks each row's fields against the ranges and text patterns they must keep. The sources
 * get their values from a generator with a fixed seed, so a run repeats the draws of the run
 * before. Sets gathered over the rows then show that the values vary. The last test rests on the
 * same seed: two sources with equal seeds must give equal rows.
 */
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <set>
#include <string>

#include "infrastructure/data_sources/mock_changed_price_set_by_member_data_source.h"
#include "infrastructure/data_sources/mock_contract_price_set_by_member_data_source.h"
#include "infrastructure/data_sources/mock_event_data_source.h"
#include "infrastructure/data_sources/mock_pos_info_data_source.h"
#include "infrastructure/data_sources/mock_unpaid_bill_data_source.h"

namespace pos {
namespace {

// Each call makes a new generator, so sources built from separate calls do not advance each
// other's sequence.
std::shared_ptr<FakeDataGenerator> seeded(uint64_t seed = 2024) { return std::make_shared<FakeDataGenerator>(seed); }

// Enough draws for the sets of names, ranks, years and statuses to fill up; a handful of rows
// could miss a value by chance.
constexpr int kRows = 500;

void expectId(int64_t id) {
    EXPECT_GE(id, 0);
    EXPECT_LE(id, 999);
}
void expectSixDigits(int64_t n) {
    EXPECT_GE(n, 0);
    EXPECT_LE(n, 999999);
}
// "dd/MM/yyyy" of a day in 2022 to 2024.
void expectContractDate(const std::string& text) {
    // Static, so the pattern is compiled once and not for each row. The whole text must match:
    // "05/03/2024" passes, "5/3/2024" does not.
    static const std::regex pattern(R"((0[1-9]|[12]\d|3[01])/(0[1-9]|1[0-2])/(2022|2023|2024))");
    EXPECT_TRUE(std::regex_match(text, pattern)) << text;
}

TEST(BaseMock, FormatsDatesAndTimesInItsTwoPatterns) {
    // Day, month, hour and minute have one digit each, so a missing leading zero shows, and day 5
    // with month 3 shows a swapped order.
    const DateTime t = DateTime::local(2024, 3, 5, 9, 7);
    EXPECT_EQ(BaseMock<EventDto>::dateFormat(t), "05/03/2024");
    EXPECT_EQ(BaseMock<EventDto>::timeFormat(t), "09h07");
    EXPECT_EQ(BaseMock<EventDto>::timeFormat(DateTime::local(2024, 12, 31, 23, 59)), "23h59");
}

TEST(MockEventDataSource, EventsHaveAnIdAndASampleName) {
    MockEventDataSource source(seeded());
    std::set<std::string> names;
    for (int i = 0; i < kRows; ++i) {
        const EventDto row = source.generate();
        expectId(row.idRM);
        EXPECT_FALSE(row.eventNameRM.empty());
        names.insert(row.eventNameRM);
    }
    EXPECT_GT(names.size(), 5u);
}

TEST(MockChangedPriceSetByMemberDataSource, RowsHoldPricesAndAContractDate) {
    MockChangedPriceSetByMemberDataSource source(seeded());
    for (int i = 0; i < kRows; ++i) {
        const auto row = source.generate();
        expectId(row.id);
        expectSixDigits(row.normalSellingPrice);
        expectSixDigits(row.discountAmount);
        expectContractDate(row.contractTime);
        EXPECT_FALSE(row.product.empty());
        EXPECT_FALSE(row.salesPerson.empty());
    }
}

TEST(MockContractPriceSetByMemberDataSource, EveryRankTurnsUp) {
    MockContractPriceSetByMemberDataSource source(seeded());
    std::set<Rank> ranks;
    std::set<std::string> years;
    for (int i = 0; i < kRows; ++i) {
        const auto row = source.generate();
        expectId(row.id);
        expectSixDigits(row.contractPrice);
        expectSixDigits(row.normalSellingPrice);
        expectContractDate(row.contractTime);
        EXPECT_FALSE(row.memberName.empty());
        ranks.insert(row.rank);
        // Skips the six characters of "dd/MM/", so "05/03/2024" leaves "2024".
        years.insert(row.contractTime.substr(6));
    }
    EXPECT_EQ(ranks.size(), 7u) << "A to E, normal and strategic";
    EXPECT_EQ(years, (std::set<std::string>{"2022", "2023", "2024"}));
}

TEST(MockPosInfoDataSource, SummariesHaveBothStatusesAndAClosingTime) {
    MockPosInfoDataSource source(seeded());
    static const std::regex closing(R"(([01]\d|2[0-3])h[0-5]\d)");
    // A number from 0 to 999 without leading zeros: "0" and "42" match, "042" does not.
    static const std::regex code(R"(0|[1-9]\d{0,2})");
    std::set<PosStatus> statuses;
    for (int i = 0; i < kRows; ++i) {
        const PosInfoDto row = source.generate();
        expectId(row.idRM);
        EXPECT_TRUE(std::regex_match(row.codeEmployeeRM, code)) << row.codeEmployeeRM;
        EXPECT_TRUE(std::regex_match(row.counterClosingTimeRM, closing)) << row.counterClosingTimeRM;
        expectSixDigits(row.totalCashRM);
        expectSixDigits(row.dailyRevenueRM);
        statuses.insert(row.statusRM);
    }
    EXPECT_EQ(statuses.size(), 2u);
}

TEST(MockUnpaidBillDataSource, WholeListIsFiveBillsAndTheirTotal) {
    MockUnpaidBillDataSource source(seeded());
    const auto bills = source.getAll();
    // Must stop the test on failure: the loop and back() below index into the list and rely on its
    // length.
    ASSERT_EQ(bills.size(), 6u);
    int64_t sum = 0;
    for (size_t i = 0; i < 5; ++i) {
        expectId(bills[i].idRM);
        expectSixDigits(bills[i].amountRM);
        // Three characters, so a bill's code can't be the five-letter "Total" of the closing row.
        EXPECT_EQ(bills[i].invoiceCodeRM.size(), 3u);
        EXPECT_NE(bills[i].customerNameRM, "Total");
        sum += bills[i].amountRM;
    }
    const UnpaidBillDto& total = bills.back();
    EXPECT_EQ(total.idRM, 0);
    EXPECT_EQ(total.amountRM, sum);
    EXPECT_EQ(total.customerNameRM, "Total");
    EXPECT_EQ(total.invoiceCodeRM, "Total");
}

TEST(MockDataSources, ASeedRepeatsTheRows) {
    // Two generators, not one shared: a shared one would hand its successive draws to both sources
    // in turn. Comparing the JSON covers every field that is written.
    MockPosInfoDataSource a(seeded(77)), b(seeded(77));
    for (int i = 0; i < 10; ++i) EXPECT_EQ(toJson(a.generate()), toJson(b.generate()));
    MockUnpaidBillDataSource c(seeded(77)), d(seeded(77));
    EXPECT_EQ(toJson(c.getAll()[2]), toJson(d.getAll()[2]));
}

}  // namespace
}  // namespace pos
