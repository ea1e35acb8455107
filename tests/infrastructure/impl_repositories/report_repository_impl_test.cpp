/*
 * Pins down the fixed sample data that the report repository serves, without a database or server.
 * Paging and search are checked through one table of cases, then a search by a name taken from the
 * returned rows, and finally the constant totals and the operations that throw. Row counts follow
 * from the page number and the search term, not from the page size of 10.
 */
#include "infrastructure/impl_repositories/report_repository_impl.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "domain/core/not_implemented_error.h"

namespace pos {
namespace {

struct ReportFixture : ::testing::Test {
    ReportRepositoryImpl repo;
};

TEST_F(ReportFixture, PagesAndSearchTerms) {
    struct Case {
        const char* name;
        int page;
        std::optional<SaleReportQuery> query;
        size_t rows;
        // Empty where no rows are expected; the row loop then has nothing to compare.
        std::optional<Rank> rank;
    };
    const auto search = [](std::string term) { return SaleReportQuery(std::move(term), std::nullopt, std::nullopt); };
    // Page 1 has its own two rows of rank B, while pages 0 and 7 give the same 22 of rank A. The
    // term is matched as a substring within the page's rows, so "nam" keeps 22 on page 0 and
    // "name" finds none on page 1.
    const Case cases[] = {
        {"first page", 0, std::nullopt, 22, Rank::A},
        {"page numbered 1", 1, std::nullopt, 2, Rank::B},
        {"a later page", 7, SaleReportQuery{}, 22, Rank::A},
        {"term every name holds", 0, search("nam"), 22, Rank::A},
        {"term is case-sensitive", 0, search("Name"), 0, std::nullopt},
        {"term that no name holds", 3, search("xyz"), 0, std::nullopt},
        {"page 1 is searched on its own two rows", 1, search("name"), 0, std::nullopt},
        {"empty term keeps every row", 1, search(""), 2, Rank::B},
        {"other filters do not filter", 0, SaleReportQuery(std::nullopt, "E1", "S1"), 22, Rank::A},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto rows = repo.getPaginationData(Pagination{c.page, 10}, c.query);
        EXPECT_EQ(rows.size(), c.rows);
        for (const auto& row : rows) {
            EXPECT_EQ(row.rank, c.rank);
            EXPECT_EQ(row.id, -1);
            EXPECT_EQ(row.supplierCode, "213");
        }
    }
}

TEST_F(ReportFixture, SearchOnPageOneFindsOneOfItsSampleNames) {
    const auto both = repo.getPaginationData(Pagination{1, 10}, std::nullopt);
    ASSERT_EQ(both.size(), 2u);
    EXPECT_NE(both[0].name, both[1].name);
    // The name is read from the repository instead of being written here, so the test holds if the
    // sample names change, provided that neither contains the other.
    const auto found =
        repo.getPaginationData(Pagination{1, 10}, SaleReportQuery(both[1].name, std::nullopt, std::nullopt));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].name, both[1].name);
}

// The delay is only reported by answerDelay(), so this test does not wait for it.
TEST_F(ReportFixture, CountAndRevenueAreFixedAndShownASecondAfterBeingAskedFor) {
    EXPECT_EQ(repo.countRecords(SaleReportQuery{}), 100);
    EXPECT_EQ(repo.getRevenue(), 235000);
    // The screens' timer, not a worker, waits out the demonstration's second.
    EXPECT_EQ(repo.answerDelay(), std::chrono::seconds(1));
}

// These calls must throw instead of returning an empty result, which a caller could take for a
// real answer.
TEST_F(ReportFixture, OtherTableOperationsAreNotServed) {
    const ReportDto row = ReportDto::make("name", Rank::A);
    EXPECT_THROW(repo.getAllByQuery(SaleReportQuery{}), NotImplementedError);
    EXPECT_THROW(repo.add(row), NotImplementedError);
    EXPECT_THROW(repo.update(row), NotImplementedError);
}

}  // namespace
}  // namespace pos
