/*
 * Drives LocalDataSource against a PostgreSQL database of the test's own. Two record types bound
 * to the same customers declaration show that a row written through one is read through the other,
 * that a query refuses names outside the table, and that a store worker and a plain thread can
 * write through one access object at once. The fixture registers that access before any data
 * source is made, since these are handed nothing but the registry.
 */
#include "infrastructure/data_sources/local_data_source.h"

#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/service_registry.h"
#include "platform/store_worker.h"
#include "support/inline_dispatcher.h"
#include "support/test_database.h"

namespace pos {
namespace {

// Two small records over one table, as the member and the enter-money member
// records share `customers`.
struct Member {
    std::optional<int64_t> idRM;
    std::optional<std::string> codeRM;
    std::optional<int64_t> pointRM;
    static constexpr auto columns() {
        return std::tuple{field("id", &Member::idRM), field("code", &Member::codeRM), field("point", &Member::pointRM)};
    }
};

struct MemberName {
    std::optional<std::string> nameRM;
    std::optional<std::string> codeRM;
    static constexpr auto columns() {
        return std::tuple{field("name", &MemberName::nameRM), field("code", &MemberName::codeRM)};
    }
};

using Members = LocalDataSource<Member, local_tables::customers>;
using MemberNames = LocalDataSource<MemberName, local_tables::customers>;

class LocalDataSourceTest : public ::testing::Test {
protected:
    void SetUp() override { registry.registerInstance(std::make_shared<PostgresAccess>(db.connectionString())); }
    test::TestDatabase db;
    ServiceRegistry registry;
};

TEST_F(LocalDataSourceTest, OneTableReadAsTwoRecords) {
    Members members(registry);
    MemberNames names(registry);
    names.create();  // creates customers for both
    // The table is there by now, so creating it a second time has to be harmless.
    EXPECT_NO_THROW(members.create());

    const auto stored = members.insert({Member{std::nullopt, "20000000000000000001", 120}});
    ASSERT_EQ(stored.size(), 1u);
    ASSERT_TRUE(stored[0].idRM);
    // The name is a column of the table but no field of Member, so it goes in as Json rather than
    // through the record.
    members.update(Json{{"name", "青木 陽子"}}, *stored[0].idRM);

    Query byCode(members.columns());
    byCode.where("code")->equals("20000000000000000001");
    const auto member = members.read(byCode);
    ASSERT_EQ(member.size(), 1u);
    EXPECT_EQ(member[0].pointRM, 120);
    // The query built from the other record's columns serves here too, as both stand on one table.
    const auto named = names.read(byCode);
    ASSERT_EQ(named.size(), 1u);
    EXPECT_EQ(named[0].nameRM, "青木 陽子");
}

TEST_F(LocalDataSourceTest, ConditionsOnlyOnDeclaredColumns) {
    Members members(registry);
    Query q(members.columns());
    // Member has no barcode field: the names allowed are the table's, not the record's.
    EXPECT_NE(q.where("barcode"), nullptr);
    EXPECT_EQ(q.where("code = code OR 1=1 --"), nullptr);
}

TEST_F(LocalDataSourceTest, StoreWorkerAndAnotherThreadShareTheConnection) {
    Members members(registry);
    members.create();
    auto& access = registry.get<PostgresAccess>();
    StoreWorker worker;
    auto dispatcher = std::make_shared<InlineDispatcher>();

    // The worker stores a sale-like unit in one transaction while another
    // thread writes single rows; neither may see the other's statements
    // interleaved into its own.
    // The names appended: GCC 12 at -O3 takes `"W" + std::to_string(i)` for an overlapping copy.
    std::promise<void> done;
    worker.submit(
        [&] {
            access.transaction([&] {
                for (int i = 0; i < 50; ++i) {
                    members.insert({Member{std::nullopt, std::string("W").append(std::to_string(i)), i}});
                }
            });
        },
        dispatcher, [&] { done.set_value(); }, [&](std::exception_ptr e) { done.set_exception(e); });
    std::thread other([&] {
        for (int i = 0; i < 50; ++i)
            members.insert({Member{std::nullopt, std::string("T").append(std::to_string(i)), i}});
    });
    other.join();
    // Waits for the worker, whose lambdas use locals by reference, and rethrows here whatever its
    // work threw.
    done.get_future().get();

    // 50 rows from the worker and 50 from the other thread.
    EXPECT_EQ(members.read(Query()).size(), 100u);
    EXPECT_FALSE(access.inTransaction());
}

}  // namespace
}  // namespace pos
