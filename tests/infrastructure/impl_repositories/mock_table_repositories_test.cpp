/*
 * Runs one set of checks over five mock repositories, whose lists are made up from generated data
 * and then stay fixed. Each case builds its repository inside a lambda and hands it to
 * readThrough, which takes the shared table interface, does the reads, then one add and one
 * update, and reads again. The rows come back as Json, so one loop can compare lists of different
 * row types. The later tests look at single repositories: how long a list lasts, and what its rows
 * hold.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "infrastructure/impl_repositories/mock_changed_price_set_by_member_repository_impl.h"
#include "infrastructure/impl_repositories/mock_contract_price_set_by_member_repository_impl.h"
#include "infrastructure/impl_repositories/mock_event_repository_impl.h"
#include "infrastructure/impl_repositories/mock_pos_info_repository_impl.h"
#include "infrastructure/impl_repositories/mock_unpaid_bill_repository_impl.h"

namespace pos {
namespace {

// Gives the caller a new generator on every call, so cases that call it for themselves share no
// generator state.
std::shared_ptr<FakeDataGenerator> fakeData() { return std::make_shared<FakeDataGenerator>(31); }

template <typename Row>
std::vector<Json> maps(const std::vector<Row>& rows) {
    std::vector<Json> out;
    for (const auto& row : rows) out.push_back(toJson(row));
    return out;
}

// What a table sees of one fake repository, read through its interface.
struct Reads {
    std::vector<Json> page0, page5, bigPage, all, afterWrites;
    int64_t count = 0;
};

// Row and Query are deduced from the repository's TableHandlerMixin base, so a concrete mock can
// be passed as it is. The reads before the writes fill the fields that afterWrites is later
// compared with, so the order of the steps matters.
template <typename Row, typename Query>
Reads readThrough(TableHandlerMixin<Row, Query>& repo) {
    Reads r;
    r.page0 = maps(repo.getPaginationData(Pagination{0, 10}, Query{}));
    r.page5 = maps(repo.getPaginationData(Pagination{5, 10}, std::nullopt));
    r.bigPage = maps(repo.getPaginationData(Pagination{0, 100}, Query{}));
    r.all = maps(repo.getAllByQuery(Query{}));
    r.count = repo.countRecords(Query{});
    const std::vector<Row> rows = repo.getAllByQuery(Query{});
    // Needs at least one row: front and back of an empty vector are undefined.
    repo.add(rows.front());
    repo.update(rows.back());
    r.afterWrites = maps(repo.getAllByQuery(Query{}));
    return r;
}

TEST(MockTableRepositories, ServeTheListMadeAtCreationWhateverIsAsked) {
    struct Case {
        const char* name;
        // A std::function hides the repository's type, which lets five different classes share one
        // table. The repository dies when the lambda returns; the Json copies in Reads live on.
        std::function<Reads()> read;
        size_t rows;
        int64_t count;
    };
    const Case cases[] = {
        {"events",
         [] {
             MockEventRepositoryImpl repo{MockEventDataSource{fakeData()}};
             return readThrough(repo);
         },
         10, 20},
        {"changed prices",
         [] {
             MockChangedPriceSetByMemberRepositoryImpl repo{MockChangedPriceSetByMemberDataSource{fakeData()}};
             return readThrough(repo);
         },
         10, 10},
        {"contract prices",
         [] {
             MockContractPriceSetByMemberRepositoryImpl repo{MockContractPriceSetByMemberDataSource{fakeData()}};
             return readThrough(repo);
         },
         10, 10},
        {"register summaries",
         [] {
             MockPosInfoRepositoryImpl repo{MockPosInfoDataSource{fakeData()}};
             return readThrough(repo);
         },
         6, 10},
        {"unpaid bills",
         [] {
             MockUnpaidBillRepositoryImpl repo{MockUnpaidBillDataSource{fakeData()}};
             return readThrough(repo);
         },
         6, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Reads r = c.read();
        EXPECT_EQ(r.page0.size(), c.rows);
        EXPECT_EQ(r.count, c.count) << "the fixed count, not the number of rows";
        EXPECT_EQ(r.page5, r.page0) << "a later page is the same list";
        EXPECT_EQ(r.bigPage, r.page0);
        EXPECT_EQ(r.all, r.page0);
        EXPECT_EQ(r.afterWrites, r.page0) << "add and update change nothing";
    }
}

// Both repositories hold the same generator object. The first must repeat its own rows while the
// second differs from it, so the rows belong to the repository and not to the generator.
TEST(MockTableRepositories, RowsAreMadeOncePerRepository) {
    auto generator = fakeData();
    MockEventRepositoryImpl first(MockEventDataSource{generator});
    MockEventRepositoryImpl second(MockEventDataSource{generator});
    const auto rows = maps(first.getAllByQuery({}));
    EXPECT_EQ(maps(first.getAllByQuery({})), rows);
    EXPECT_NE(maps(second.getAllByQuery({})), rows) << "a new repository draws new rows";
}

TEST(MockPosInfoRepositoryImpl, GetAllIsTheSameSixSummaries) {
    MockPosInfoRepositoryImpl repo{MockPosInfoDataSource{fakeData()}};
    MockPosInfoRepository& registers = repo;
    EXPECT_EQ(registers.getAll().size(), 6u);
    EXPECT_EQ(maps(registers.getAll()), maps(registers.getAllByQuery(PosInfoQuery{})));
}

TEST(MockUnpaidBillRepositoryImpl, LastRowIsTheTotalOfTheOthers) {
    MockUnpaidBillRepositoryImpl repo{MockUnpaidBillDataSource{fakeData()}};
    const auto bills = repo.getPaginationData(Pagination{}, std::nullopt);
    // An ASSERT, because the loop below indexes five rows and would run past a shorter list.
    ASSERT_EQ(bills.size(), 6u);
    int64_t sum = 0;
    // Rows 0 to 4 are the bills; row 5 is the total and stays out of the sum.
    for (size_t i = 0; i < 5; ++i) sum += bills[i].amountRM;
    EXPECT_EQ(bills.back().amountRM, sum);
    EXPECT_EQ(bills.back().customerNameRM, "Total");
}

}  // namespace
}  // namespace pos
