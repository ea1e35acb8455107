/*
 * Presses the save button of a register setup page's state holder against a real database and
 * checks which states it publishes and what the register row then holds. SetUp fills in the
 * inputs, save() presses once and waits until the worker and the loop have nothing left to do, and
 * ends() picks out the states in which a press finished. The database row, the holder's state and
 * the list of published states carry over from one press to the next within a test, so the order
 * of presses matters.
 */
#include "application/register/config_store_info_cubit.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "application/services_db_fixture.h"
#include "generated/s.h"
#include "platform/store_worker.h"
#include "support/breakable_links.h"
#include "support/test_loop.h"

namespace pos {
namespace {

using Variant = ConfigStoreInfoState::Variant;

// The setup page's holder over a register row not set up yet, store 2 chosen
// with its next number and a scanner ticked.
class ConfigStoreInfoCubitTest : public test::ServicesDbTest {
protected:
    void SetUp() override {
        ServicesDbTest::SetUp();
        // The register row has to exist before the setup runs, because registerRow() takes the
        // first result without checking that there is one.
        service<PosService>().createIfNotExist();
        // The peripheral service writes its device links through this wrapper, so a test can make
        // just that write fail while the register's own services keep working.
        links = std::make_shared<test::BreakableLinks>(registry);
        cubit = std::make_unique<ConfigStoreInfoCubit>(
            ConfigStoreInfoCubit::Services{registry.getShared<PosService>(),
                                           std::make_shared<RegisterSetupService>(
                                               registry.getShared<PosService>(),
                                               std::make_shared<PeripheralService>(links, nullptr, nullptr, nullptr),
                                               registry.getShared<TransactionRunner>()),
                                           nullptr},
            BackgroundCalls(worker, loop));
        cubit->selectStore(StoreDto{.idRM = 2});
        cubit->getNextPosNo();
        // The next number is fetched in the background, so it reaches the state only after
        // settling. Without this the check for 001 would run too early.
        settle();
        ASSERT_EQ(cubit->state().posNo, "001");
        cubit->selectDevice(PeripheralDto{.nameRM = "Scanner", .productIdRM = 1, .vendorIdRM = 0x1234});
        // Listening starts after the preparation, so the states published while choosing the store
        // and fetching the number are not recorded.
        listening = cubit->listen([this](const ConfigStoreInfoState& s) { published.push_back(s); });
    }

    // A failed ASSERT returns from this helper only. The caller goes on after it, with the test
    // already marked as failed.
    void settle() { ASSERT_TRUE(loop->settle(*worker)); }
    // One press; the states it published.
    std::vector<ConfigStoreInfoState> save() {
        // Dropping the states of earlier presses keeps each result limited to one press.
        published.clear();
        cubit->saveSelectedDevicesAndStore();
        settle();
        return published;
    }
    // The states that left `loading`: a page acts on each of them.
    static std::vector<ConfigStoreInfoState> ends(const std::vector<ConfigStoreInfoState>& states) {
        std::vector<ConfigStoreInfoState> found;
        // Starts at 1 because each state is compared with the one before it, so an empty or
        // one-element list gives no ends. For loading, failed, failed the result is the second
        // state alone: the third follows a state that had already left loading.
        for (size_t i = 1; i < states.size(); ++i) {
            if (states[i - 1].variant == Variant::loading && states[i].variant != Variant::loading) {
                found.push_back(states[i]);
            }
        }
        return found;
    }
    Json registerRow() {
        return committed("SELECT name, store_id, is_configured FROM pos WHERE device_id = '" + std::string(kDevice) +
                         "'")[0];
    }

    std::shared_ptr<test::BreakableLinks> links;
    std::shared_ptr<test::TestLoop> loop = std::make_shared<test::TestLoop>();
    std::shared_ptr<StoreWorker> worker = std::make_shared<StoreWorker>();
    std::unique_ptr<ConfigStoreInfoCubit> cubit;
    std::vector<ConfigStoreInfoState> published;
    // Declared last and so destroyed first, before the list its callback appends to and before the
    // holder it listens to.
    Subscription listening;
};

TEST_F(ConfigStoreInfoCubitTest, AStoredSetupEndsItsSaveInTheState) {
    const auto states = save();
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states.front().variant, Variant::loading);
    const auto ended = ends(states);
    ASSERT_EQ(ended.size(), 1u) << "one save, one end";
    EXPECT_TRUE(ended[0].saved);
    EXPECT_EQ(ended[0].outcome.failure, "");
    EXPECT_EQ(ended[0].posNo, "001");
    // The end is also the last state: nothing published after it changed what the page shows.
    EXPECT_EQ(cubit->state(), ended[0]);
    EXPECT_EQ(registerRow()["is_configured"], true);
    EXPECT_EQ(registerRow()["store_id"], 2);
}

TEST_F(ConfigStoreInfoCubitTest, ASaveThatStoredNothingEndsWithItsMessageOnceAndTheNextPressClearsIt) {
    struct Case {
        const char* what;
        std::function<void()> breakIt;
        std::string message;
        std::string numberAfter;
    };
    // The cases run in this order on one database and one holder. The first leaves the number at
    // 001. The second gives 001 in store 2 to another register, so its save is refused and the
    // holder moves on to 002.
    const Case cases[] = {
        {"the links cannot be written", [this] { links->failInsert = true; }, S::current().err_com_007(), "001"},
        {"another register took the number meanwhile",
         [this] {
             exec(
                 "INSERT INTO pos (name, device_id, product_id, store_id, is_configured)"
                 " VALUES ('001', 'm-b', 'p', 2, true)");
         },
         S::current().err_pos_no_taken(), "002"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.breakIt();
        const auto states = save();
        ASSERT_FALSE(states.empty());
        // The first state of the second press must already lack the message left by the first
        // case.
        EXPECT_EQ(states.front().outcome.failure, "") << "the press clears the failure before";
        const auto ended = ends(states);
        ASSERT_EQ(ended.size(), 1u) << "a later number keeps the message but ends nothing";
        EXPECT_FALSE(ended[0].saved);
        EXPECT_EQ(ended[0].outcome.failure, c.message);
        // On a taken number the holder fetches the next one by itself, so the user can press again
        // without choosing the store anew.
        EXPECT_EQ(cubit->state().posNo, c.numberAfter);
        EXPECT_EQ(cubit->state().selectedDevices.devices().size(), 1u) << "the inputs stay";
        // In the first case it is the links that fail, yet the register row must stay unconfigured
        // too: a setup is stored whole or not at all.
        EXPECT_EQ(registerRow()["is_configured"], false);
        // Repaired here so that the second case fails for its own reason and the press after the
        // loop can succeed.
        links->failInsert = false;
    }
    // The other register's row is still there, so this save goes through with the number 002 that
    // the refused press left behind.
    const auto ended = ends(save());
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_TRUE(ended[0].saved);
    EXPECT_EQ(ended[0].outcome.failure, "");
    EXPECT_EQ(registerRow()["name"], "002");
}

}  // namespace
}  // namespace pos
