/*
 * Checks how the sale report's criteria are chosen and applied. The cubit keeps one query: adding
 * a filter publishes it as noFiltered, and search() turns it into filtered. A new choice builds on
 * the criteria last applied, not on a choice still waiting, so the order of calls decides the
 * result. The first test follows one cubit through a whole session, and the second searches
 * without loading first.
 */
#include "application/store_operation/sale_report_cubit.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace pos {
namespace {

using Kind = SaleReportState::Kind;

// The pointer is not checked, so call this only once the cubit holds data, after initialize() or
// search().
const SaleReportState& data(const SaleReportCubit& cubit) { return *cubit.state().data(); }

TEST(SaleReportCubitTest, LoadsFilteredThenChoicesWaitForSearch) {
    SaleReportCubit cubit;
    std::vector<BaseState<SaleReportState>> seen;
    // Listening does not deliver the state already held: the two entries after initialize() are
    // the progress and the data. The subscription is kept in a variable for the length of the
    // test.
    auto listening = cubit.listen([&](const BaseState<SaleReportState>& s) { seen.push_back(s); });
    EXPECT_THROW(cubit.getPageCount(), std::logic_error) << "no criteria before the load";

    cubit.initialize();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], BaseState<SaleReportState>::inProgress());
    EXPECT_TRUE(std::holds_alternative<BaseState<SaleReportState>::Next>(seen[1].value));
    EXPECT_EQ(data(cubit).kind, Kind::filtered);
    EXPECT_EQ(data(cubit).numberOfRecords, 100);

    struct Step {
        const char* name;
        std::function<void()> run;
        Kind kind;
        std::optional<std::string> term, employee, supplier;
    };
    // The steps run in this order on the same cubit, and each one starts from what the last left.
    // S1 replaces E1 because E1 was never applied, while E2 joins the term because search() had
    // applied it.
    const Step steps[] = {
        {"employee after the load keeps the applied criteria", [&] { cubit.addEmployeeFilter("E1"); }, Kind::noFiltered,
         std::nullopt, "E1", std::nullopt},
        {"a supplier after an employee keeps only the supplier", [&] { cubit.addSupplierFilter("S1"); },
         Kind::noFiltered, std::nullopt, std::nullopt, "S1"},
        {"a term drops both", [&] { cubit.addKeyTermFilter("茶"); }, Kind::noFiltered, "茶", std::nullopt,
         std::nullopt},
        {"search applies the term", [&] { cubit.search(); }, Kind::filtered, "茶", std::nullopt, std::nullopt},
        {"an employee after a search builds on it", [&] { cubit.addEmployeeFilter("E2"); }, Kind::noFiltered, "茶",
         "E2", std::nullopt},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.run();
        const SaleReportState& held = data(cubit);
        EXPECT_EQ(held.kind, step.kind);
        EXPECT_EQ(held.numberOfRecords, 100);
        EXPECT_EQ(held.query->searchTerm, step.term);
        EXPECT_EQ(held.query->employeeCode, step.employee);
        EXPECT_EQ(held.query->supplier, step.supplier);
    }

    // Applies E2 first, so that the next search finds nothing left to apply.
    cubit.search();
    const std::size_t published = seen.size();
    cubit.search();
    EXPECT_EQ(seen.size(), published) << "a second search with nothing changed publishes nothing";
    ASSERT_TRUE(std::holds_alternative<BaseState<SaleReportState>::Next>(seen.back().value));
    const SaleReportState& last = *seen.back().data();
    EXPECT_EQ(last.kind, Kind::filtered);
    EXPECT_EQ(last.numberOfRecords, 100);
    EXPECT_EQ(last.query->searchTerm, "茶");
    EXPECT_EQ(last.query->employeeCode, "E2");
    EXPECT_EQ(last.query->supplier, std::nullopt);
}

TEST(SaleReportCubitTest, SearchWithoutDataAppliesAnEmptyQueryWithNoCount) {
    SaleReportCubit cubit;
    // With no load before it there is no number of records to carry over, and -1 marks it as not
    // known.
    cubit.search();
    EXPECT_EQ(data(cubit).kind, Kind::filtered);
    EXPECT_EQ(data(cubit).numberOfRecords, -1);
    EXPECT_FALSE(data(cubit).query->searchTerm);
}

}  // namespace
}  // namespace pos
