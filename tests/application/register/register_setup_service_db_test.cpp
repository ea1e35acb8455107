/*
 * Runs RegisterSetupService against a test database and reads the outcome back with plain SQL
 * rather than through the service. A save covers the register's row, its number within the store
 * and its device links, and the tests check that these change together or not at all. The register
 * under test is machine-a; a second registry with its own connection plays a competing machine
 * where locking matters. Faults come from two places: a link repository that can fail on insert,
 * and a relay that can cut the connection around a COMMIT.
 */
#include "application/register/register_setup_service.h"

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>

#include "application/services_db_fixture.h"
#include "domain/core/database_error.h"
#include "domain/core/state_error.h"
#include "domain/core/write_outcome_unknown_exception.h"
#include "platform/service_registry.h"
#include "support/breakable_links.h"
#include "support/commit_cutting_relay.h"

namespace pos {
namespace {

using test::BreakableLinks;

// Keeps the breakable links beside the setup that writes through them, so a test can switch a
// failure on in the middle of its run.
struct Register {
    std::shared_ptr<BreakableLinks> links;
    std::shared_ptr<RegisterSetupService> setup;
};

// The same links object goes into the PeripheralService and into the result, which is what makes
// failInsert take effect. The service's other three collaborators are null, so tests built on this
// must keep to saving links.
Register registerOver(ServiceRegistry& registry) {
    auto links = std::make_shared<BreakableLinks>(registry);
    auto peripherals = std::make_shared<PeripheralService>(links, nullptr, nullptr, nullptr);
    return {links, std::make_shared<RegisterSetupService>(registry.getShared<PosService>(), peripherals,
                                                          registry.getShared<TransactionRunner>())};
}

// The vendor id 0x1234 is 4660 in decimal, so product 1 appears as "4660_1_-" in linksOf.
PeripheralDto usbDevice(int64_t product, const std::string& name) {
    return PeripheralDto{
        .manufacturerRM = "Maker of " + name, .nameRM = name, .productIdRM = product, .vendorIdRM = 0x1234};
}

// Leaves vendor and product unset. The stored link then reads "-1_-1_Receipt": the missing ids are
// kept as -1, not as null.
PeripheralDto printer(const std::string& name) { return PeripheralDto{.nameRM = name, .printerIdRM = name}; }

class RegisterSetupServiceTest : public test::ServicesDbTest {
protected:
    void SetUp() override {
        ServicesDbTest::SetUp();
        self = registerOver(registry);
    }

    // Another register of the store: a machine of its own with its own connection.
    std::unique_ptr<ServiceRegistry> otherMachine(const std::string& deviceId) {
        // A separate PostgresAccess gives this machine its own session, so its transactions and
        // locks can really collide with those of the fixture's registry. The device id is what
        // tells the two registers' rows apart.
        auto other = std::make_unique<ServiceRegistry>();
        other->registerInstance(std::make_shared<PostgresAccess>(db.connectionString()));
        test::registerRegisterServices(*other, deviceId);
        return other;
    }

    // Gives a null Json when the device has no row. Tests compare the whole value before and after
    // a refused or failed save, so a change of id, name, store or configured flag shows up.
    Json rowOf(const std::string& deviceId) {
        const auto rows = committed("SELECT id::text, name, store_id, is_configured FROM pos WHERE device_id = '" +
                                    deviceId + "' ORDER BY id");
        return rows.empty() ? Json() : rows.front();
    }

    // The linked devices of the register, as "vendor_product_printer".
    std::vector<std::string> linksOf(const std::string& posId) {
        // In SQL, joining text with a null gives null, so each part is coalesced to '-' first.
        // Rows come in id order, which makes the expected lists sensitive to the order in which
        // links were written.
        std::vector<std::string> keys;
        for (const auto& link :
             committed("SELECT coalesce(vendor_id::text, '-') || '_' || coalesce(product_id::text, '-') || '_' ||"
                       " coalesce(printer_id, '-') AS key FROM pos_peripheral_link WHERE pos_id = '" +
                       posId + "' ORDER BY id")) {
            keys.push_back(link["key"].get<std::string>());
        }
        return keys;
    }

    // Reports whether exactly one session is blocked on an advisory lock. It polls up to 1000
    // times with 10 ms pauses, so it gives up after roughly ten seconds instead of hanging when
    // nobody waits.
    bool anotherRegisterWaitsForALock() {
        for (int i = 0; i < 1000; ++i) {
            // pg_locks covers the whole server, so the filter on the current database keeps out
            // waits that belong to other databases.
            const auto waiting = committed(
                "SELECT count(*) AS n FROM pg_locks WHERE locktype = 'advisory' AND NOT granted"
                " AND database = (SELECT oid FROM pg_database WHERE datname = current_database())");
            if (waiting[0]["n"] == 1) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    Register self;
};

TEST_F(RegisterSetupServiceTest, TwoRegistersChoosingTheSameStoreAtOnceGetTwoNumbers) {
    // With 005 already in store 1, the two new registers must become 006 and 007, in the order in
    // which they get hold of the store.
    exec(
        "INSERT INTO pos (name, device_id, product_id, store_id, is_configured) VALUES ('005', 'm-old', 'p', 1, true)");
    auto second = otherMachine("machine-b");
    const auto secondSetup = registerOver(*second);

    std::optional<PosDto> mine, theirs;
    std::thread other;
    // The outer transaction keeps the first save uncommitted while the second one starts. A
    // failing ASSERT_TRUE returns from the lambda only, so the join below is still reached;
    // destroying a joinable std::thread would end the program.
    access().transaction([&] {
        mine = self.setup->saveSetup(1, std::nullopt, {usbDevice(1, "Scanner")});
        // Not committed yet: the second register must wait for the store's number.
        other = std::thread([&] { theirs = secondSetup.setup->saveSetup(1, std::nullopt, {printer("Receipt")}); });
        ASSERT_TRUE(anotherRegisterWaitsForALock()) << "the second register did not wait for the store";
    });
    // Joining has to wait until the transaction is over: inside it, this thread would wait for one
    // that is itself waiting for the lock held here. After the join, theirs can be read without a
    // race.
    other.join();

    ASSERT_TRUE(mine && theirs);
    EXPECT_EQ(rowOf("machine-a")["name"], "006");
    EXPECT_EQ(rowOf("machine-b")["name"], "007");
    EXPECT_EQ(rowOf("machine-b")["store_id"], 1);
    EXPECT_EQ(linksOf(mine->idRM), (std::vector<std::string>{"4660_1_-"}));
    EXPECT_EQ(linksOf(theirs->idRM), (std::vector<std::string>{"-1_-1_Receipt"}));
}

TEST_F(RegisterSetupServiceTest, ANumberTheStoreGivesIsKeptOrTakenLeavingTheOwnRowOut) {
    exec("INSERT INTO pos (name, device_id, product_id, store_id, is_configured) VALUES ('002', 'm-b', 'p', 1, true)");
    auto& registers = service<PosService>();
    EXPECT_EQ(registers.nextPosNo(1), "003");

    const auto first = self.setup->saveSetup(1, "003", {usbDevice(1, "Scanner")});
    EXPECT_EQ(first.nameRM, "003");
    // Store 1 now holds 002, 003 (this register's own) and 004. A newcomer would get 005, but this
    // register is still offered 003.
    exec("INSERT INTO pos (name, device_id, product_id, store_id, is_configured) VALUES ('004', 'm-c', 'p', 1, true)");

    // Saved again in the same store: the number stays, whatever the page shows.
    EXPECT_EQ(registers.nextPosNo(1), "003");
    // Neither a missing number nor a different one shown by the page may displace the number
    // already held in the store.
    for (const std::optional<std::string>& shown : {std::optional<std::string>{}, std::optional<std::string>{"005"}}) {
        const auto again = self.setup->saveSetup(1, shown, {usbDevice(1, "Scanner")});
        EXPECT_EQ(again.idRM, first.idRM);
        EXPECT_EQ(rowOf("machine-a")["name"], "003");
    }

    // Another store: the next number there; back again: a new number, as 003 may be taken meanwhile.
    EXPECT_EQ(self.setup->saveSetup(2, std::nullopt, {}).nameRM, "001");
    // Having moved to store 2, the register no longer holds 003. The offer follows the highest
    // number left, 004, and does not fill the gap at 003.
    EXPECT_EQ(registers.nextPosNo(1), "005");

    // A register that was reset keeps its old name in the store's list, but it is its own.
    exec("UPDATE pos SET store_id = 1, name = '009', is_configured = false WHERE device_id = 'machine-a'");
    // Without the own row, store 1 has 002 and 004, which gives 005. Counting the leftover 009
    // would have given 010.
    EXPECT_EQ(registers.nextPosNo(1), "005") << "the register's own old number counts for nothing";
}

TEST_F(RegisterSetupServiceTest, ANumberHeldByAnotherRegisterIsRefusedAndNothingIsWritten) {
    // Starting from a finished setup in store 2 gives the refused move both a row and a link that
    // it could wrongly change.
    self.setup->saveSetup(2, std::nullopt, {usbDevice(1, "Scanner")});
    const auto before = rowOf("machine-a");
    exec("INSERT INTO pos (name, device_id, product_id, store_id, is_configured) VALUES ('001', 'm-b', 'p', 1, true)");

    EXPECT_THROW(self.setup->saveSetup(1, "001", {printer("Receipt")}), PosNumberTakenError);
    // Setting the number directly, without the setup service around it, must meet the same
    // refusal.
    EXPECT_THROW(service<PosService>().configPos("001", 1), PosNumberTakenError);
    EXPECT_EQ(rowOf("machine-a"), before);
    EXPECT_EQ(linksOf(before["id"]), (std::vector<std::string>{"4660_1_-"}));
    EXPECT_EQ(service<PosService>().nextPosNo(1), "002") << "the page is offered a free number instead";
}

TEST_F(RegisterSetupServiceTest, ASaveReplacesAllEarlierLinks) {
    const auto row = self.setup->saveSetup(1, std::nullopt, {usbDevice(1, "Scanner"), printer("Receipt")});
    EXPECT_EQ(linksOf(row.idRM), (std::vector<std::string>{"4660_1_-", "-1_-1_Receipt"}));

    // Besides swapping the drawer in for the scanner, this reverses the order, so the result shows
    // that the links are rewritten in the order given and not merged with the old ones.
    self.setup->saveDevices({printer("Receipt"), usbDevice(2, "Drawer")});
    EXPECT_EQ(linksOf(row.idRM), (std::vector<std::string>{"-1_-1_Receipt", "4660_2_-"}));

    self.setup->saveSetup(1, std::nullopt, {usbDevice(2, "Drawer")});
    EXPECT_EQ(linksOf(row.idRM), (std::vector<std::string>{"4660_2_-"}));
}

TEST_F(RegisterSetupServiceTest, AFailureBetweenTheLinkDeletionAndTheInsertLeavesTheOldLinksAndRow) {
    const auto row = self.setup->saveSetup(1, std::nullopt, {usbDevice(1, "Scanner")});
    const auto before = rowOf("machine-a");
    struct Case {
        const char* what;
        std::function<void()> save;
    };
    // The first case also moves the register to another store, so it covers the rollback of the
    // row; the second replaces links only.
    const Case cases[] = {
        {"setup in another store", [&] { self.setup->saveSetup(2, std::nullopt, {printer("Receipt")}); }},
        {"peripheral settings", [&] { self.setup->saveDevices({printer("Receipt")}); }},
    };
    self.links->failInsert = true;
    // The cases share one starting state. That works only because each failed save leaves nothing
    // behind for the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(c.save(), std::runtime_error);
        EXPECT_EQ(rowOf("machine-a"), before);
        EXPECT_EQ(linksOf(row.idRM), (std::vector<std::string>{"4660_1_-"}));
    }
    self.links->failInsert = false;
    self.setup->saveDevices({printer("Receipt")});
    EXPECT_EQ(linksOf(row.idRM), (std::vector<std::string>{"-1_-1_Receipt"})) << "the register is usable after";
}

TEST_F(RegisterSetupServiceTest, PeripheralSettingsNeedTheRegisterRow) {
    // No setup has run, so machine-a has no row. Saving devices must refuse rather than create one
    // or leave links without an owner.
    EXPECT_THROW(self.setup->saveDevices({printer("Receipt")}), StateError);
    EXPECT_EQ(committed("SELECT count(*) AS n FROM pos_peripheral_link")[0]["n"], 0);
}

// A register whose connection runs through a relay that can cut the COMMIT
// of its setup.
class SetupOverRelayTest : public RegisterSetupServiceTest {
protected:
    // Only the till's connection passes through the relay. The fixture's own connection to the
    // same database stays direct, so exec and committed keep working while the relay cuts or
    // refuses.
    void SetUp() override {
        RegisterSetupServiceTest::SetUp();
        relay = test::CommitCuttingRelay::toTestServer();
        till = std::make_unique<ServiceRegistry>();
        till->registerInstance(std::make_shared<PostgresAccess>(relay->conninfo(db.name())));
        test::registerRegisterServices(*till, "machine-b");
        tillSetup = registerOver(*till);
    }

    PosDto save() { return tillSetup.setup->saveSetup(1, std::nullopt, {usbDevice(1, "Scanner"), printer("Receipt")}); }
    // The row count and the exact link list would both expose a save that was applied twice.
    void expectSetUpOnce() {
        const Json row = rowOf("machine-b");
        EXPECT_EQ(row["name"], "001");
        EXPECT_EQ(row["store_id"], 1);
        EXPECT_EQ(row["is_configured"], true);
        EXPECT_EQ(committed("SELECT count(*) AS n FROM pos WHERE device_id = 'machine-b'")[0]["n"], 1);
        EXPECT_EQ(linksOf(row["id"].get<std::string>()), (std::vector<std::string>{"4660_1_-", "-1_-1_Receipt"}));
    }

    // Members are destroyed in reverse order, so the setup and the till's registry go before the
    // relay they connect through.
    std::unique_ptr<test::CommitCuttingRelay> relay;
    std::unique_ptr<ServiceRegistry> till;
    Register tillSetup;
};

TEST_F(SetupOverRelayTest, ASetupWhoseAnswerWasLostSaysWhetherItWasStored) {
    // The stored flag is the truth in the database: a lost answer or a late COMMIT still takes
    // effect, a lost COMMIT does not.
    const struct {
        const char* name;
        test::CommitCuttingRelay::Cut cut;
        bool stored;
    } cases[] = {
        {"answer lost", test::CommitCuttingRelay::Cut::answerLost, true},
        {"commit lost", test::CommitCuttingRelay::Cut::commitLost, false},
        {"commit late", test::CommitCuttingRelay::Cut::commitLate, true},
    };
    int cuts = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the till's row as well as the links makes 001 the next number again, so each
        // case starts alike.
        exec("DELETE FROM pos_peripheral_link; DELETE FROM pos WHERE device_id = 'machine-b'");
        relay->cutNextCommit(c.cut);
        bool stored = true;
        try {
            EXPECT_EQ(save().nameRM, "001");
        } catch (const DatabaseConnectionLostError& e) {
            // A plain connection-lost error means that the save was found not to be stored. The
            // unknown-outcome type must not appear here, because the relay still accepts the
            // connection needed to look.
            EXPECT_FALSE(dynamic_cast<const DatabaseOutcomeUnknownError*>(&e)) << "settled, not passed on unknown";
            stored = false;
        }
        // One more cut per round proves that the fault really struck this save; otherwise an
        // undisturbed save would pass as a settled one.
        EXPECT_EQ(relay->cuts(), ++cuts) << "the setup's COMMIT was cut";
        EXPECT_EQ(stored, c.stored);
        // Only a save reported as not stored is repeated, and both paths must end in the same
        // single setup.
        if (!stored) save();
        expectSetUpOnce();
    }

    // Neither the answer nor the look-up: unknown, and saving again is safe.
    exec("DELETE FROM pos_peripheral_link; DELETE FROM pos WHERE device_id = 'machine-b'");
    relay->cutNextCommit(test::CommitCuttingRelay::Cut::answerLost);
    // With new connections refused, the setup cannot find out what became of its COMMIT.
    relay->refuseConnections(true);
    EXPECT_THROW(save(), WriteOutcomeUnknownException);
    relay->refuseConnections(false);
    // The lost answer hid a COMMIT that did take effect, so this save meets an existing setup and
    // must leave one row, number 001 and two links.
    save();
    expectSetUpOnce();
}

}  // namespace
}  // namespace pos
