/*
 * Checks that ClosedStoreProcessService hands on its repository's rows, puts its own words around
 * a failure, and adds up whatever value a caller's function picks from each element.
 */
#include "application/store_operation/closed_store_process_service.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "support/scripted_registers.h"

namespace pos {
namespace {

TEST(ClosedStoreProcessServiceTest, AnswersTheRegisterSummaries) {
    auto repository = std::make_shared<test::ScriptedRegisters>();
    repository->rows.resize(6);
    EXPECT_EQ(ClosedStoreProcessService(repository).getPosInfo().size(), 6u);
}

TEST(ClosedStoreProcessServiceTest, AFailureNamesWhatCouldNotBeFetched) {
    auto repository = std::make_shared<test::ScriptedRegisters>();
    repository->fail = true;
    try {
        ClosedStoreProcessService(repository).getPosInfo();
        FAIL() << "no failure";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Failed to fetch sale data: generator out of order");
    }
}

TEST(ClosedStoreProcessServiceTest, TotalIsTheSumOfTheSelectedValues) {
    struct Sale {
        int64_t yen;
    };
    const auto yen = [](const Sale& s) { return s.yen; };
    EXPECT_EQ(ClosedStoreProcessService::calculateTotalRevenue(std::vector<Sale>{}, yen), 0);
    // 1,200 - 200 + 3,000,000,000 = 3,000,001,000, which is above 2,147,483,647: a total kept in
    // 32 bits would fail here, and so would one that skipped negative values.
    EXPECT_EQ(ClosedStoreProcessService::calculateTotalRevenue(std::vector<Sale>{{1200}, {-200}, {3000000000}}, yen),
              3000001000);
}

}  // namespace
}  // namespace pos
