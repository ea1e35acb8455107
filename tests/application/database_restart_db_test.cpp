/*
 * Checks that the till carries on when the database ends its session between two presses. The
 * fixture runs the till's traffic through a relay and keeps a separate observer connection, which
 * ends the till's session and inspects what is stored. Reads are pressed once before and once
 * after the cut and must answer alike; writes must change the stored count by exactly one press.
 * Both must leave the till on a single new session. The last test cuts the connection around a
 * COMMIT instead, where the write's key has to decide whether it was stored.
 */
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "application/auth/auth_service.h"
#include "application/catalog/product_service.h"
#include "application/register/local_service.h"
#include "application/register/store_service.h"
#include "application/sale/apply_coupon_service.h"
#include "application/sale/check_out_history_service.h"
#include "application/sale/check_out_service.h"
#include "application/sale/scan_barcode_service.h"
#include "application/till_db_fixture.h"
#include "application/unsettled_writes.h"
#include "domain/core/database_error.h"
#include "infrastructure/auth/oauth2_manager.h"
#include "infrastructure/impl_repositories/local_auth_repository_impl.h"
#include "infrastructure/tablequery/postgres_access.h"
#include "platform/preferences_store.h"
#include "platform/write_key.h"
#include "startup/cart_service_registration.h"
#include "support/log_capture.h"
#include "support/patience.h"
#include "support/temp_folder.h"

namespace pos {
namespace {

constexpr const char* kRestartCoupon = "30000000000000301";
constexpr const char* kMemberCard = "20000000000000000001";
constexpr const char* kFirstStaffCode = "100000000000001";
constexpr const char* kOtherStaffCode = "100000000000008";

// Between two presses the database restarted, failed over or ended the
// till's idle session: the server has ended the session and said so, and
// the till has not used it since.
class DatabaseRestartTest : public test::TillDbTest {
protected:
    void SetUp() override {
        TillDbTest::SetUp();
        // The coupon engine, as start-up registers it.
        CartServiceRegistration::initialize(*till);
        // Store 2 and user 8 are the targets the register_setup and cashier_change writes switch
        // to, and what their counts look for.
        exec("INSERT INTO stores (id, store_code, name) VALUES (2, 'S002', '支店')");
        exec(
            "INSERT INTO up_users (id, username, name, name_kana, user_code) VALUES"
            " (8, 'suzuki', '鈴木', 'スズキ', '100000000000008')");
        // The coupon is for tea, so the coupon read can apply it to the two teas.
        coupon(301, kRestartCoupon, CouponType::percentage, 10, {kTeaCode});
    }

public:
    // The till's session, by its own connection.
    int64_t tillSession() {
        // This runs on the till's own connection, so call it before the session is ended.
        // Afterwards it would itself be the first use of the dead session, which is why the tests
        // then ask the observer through tillSessions().
        return till->get<PostgresAccess>().query("SELECT pg_backend_pid() AS pid").at(0)["pid"].get<int64_t>();
    }
    // Ends the till's session as a restart does, and waits until it has ended
    // and the server's goodbye, passed on by the relay, waits in the till's
    // socket, as it does on a direct connection.
    void endTillSession(int64_t pid) {
        // The count is taken before the session is ended; taken later, it might already lack the
        // connection, and the wait below would never see it drop.
        const int relayed = relay->openConnections();
        // The observer ends the session because its own connection has to survive. With a timeout,
        // here 5000 ms, pg_terminate_backend waits for the process to go and answers false if it
        // has not.
        const auto ended = observer.query("SELECT pg_terminate_backend($1::int, 5000) AS ended", {}, {pid});
        ASSERT_TRUE(ended.at(0)["ended"].get<bool>()) << "the session did not end";
        const auto until = std::chrono::steady_clock::now() + test::kPatience;
        // The end on the server is not enough, since the relay still has to pass it on. The count
        // is polled every 5 ms, with a deadline so that a stuck relay fails the test instead of
        // hanging it.
        while (relay->openConnections() >= relayed && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_LT(relay->openConnections(), relayed) << "the relay never passed the goodbye on";
    }
    // The till's sessions the server holds now.
    std::vector<int64_t> tillSessions() {
        // Sessions are picked by application name, which keeps others on the same database out of
        // the count. Asking through the observer leaves the till's connection unused.
        std::vector<int64_t> pids;
        for (const auto& row : observer.query(
                 "SELECT pid FROM pg_stat_activity WHERE datname = current_database() AND application_name = $1", {},
                 {std::string(kTillSessions)})) {
            pids.push_back(row["pid"].get<int64_t>());
        }
        return pids;
    }
    // Takes the first column of the first row, so the query should select a single number. The
    // text goes to the database as it is, with values bound through params.
    int64_t number(const std::string& text, const std::vector<Json>& params = {}) {
        const auto rows = observer.query(text, {}, params);
        // No row and a null both count as 0.
        if (rows.empty() || rows[0].begin()->is_null()) return 0;
        return rows[0].begin()->get<int64_t>();
    }

    // The sale of two teas for the member, paid in cash; its order code.
    std::string sell() {
        // A declined sale comes back empty and is turned into an exception, so a press that sold
        // nothing fails at once.
        const auto order = till->get<CheckOutService>().processPayment(cashier(), member(), twoTeas, cash(), 20000, 1);
        if (!order) throw std::runtime_error("the sale was declined");
        return order->codeRM.value_or("");
    }
    // A staff card scanned at the checkout: the cashier changes.
    void changeCashier(const std::string& code) {
        // Login settings go to the test's temporary folder, while the register, user, log and
        // store services are the till's own. The writes of a cashier change therefore go over the
        // session that was ended.
        auto local = std::make_shared<LocalService>(std::make_shared<PreferencesStore>(preferencesFolder.path()));
        // The callback captures the local service by value, so the shared pointer keeps it alive
        // as long as the token manager may save a login.
        auto tokens = std::make_shared<Oauth2Manager<AuthenticationDto>>(
            std::nullopt, [local](const std::optional<AuthenticationDto>& login) { local->saveAuth(login); });
        AuthService auth(AuthService::Services{std::make_shared<LocalAuthRepositoryImpl>(), local,
                                               till->getShared<PosService>(), till->getShared<UserService>(),
                                               till->getShared<ActivityLogsService>(), till->getShared<StoreService>(),
                                               tokens});
        UnsettledWrites unsettled;
        auth.authenticate(code, unsettled);
    }
    // The result holds one receipt printer plus the scanners, so devices(1) has two entries and
    // devices(2) has three. The product id i keeps the scanners apart.
    static std::vector<PeripheralDto> devices(int scanners) {
        std::vector<PeripheralDto> chosen = {PeripheralDto{.nameRM = "Receipt", .printerIdRM = "Receipt"}};
        for (int i = 1; i <= scanners; ++i) {
            chosen.push_back(PeripheralDto{.nameRM = "Scanner", .productIdRM = i, .vendorIdRM = 0x1234});
        }
        return chosen;
    }

    PostgresAccess observer{db.connectionString()};
    test::TempFolder preferencesFolder;
};

// What one press reads: answered after the restart as it was before.
struct Read {
    // A press gives its answer as text, so that presses of very different services can be compared
    // in the same way before and after the restart.
    const char* name;
    std::function<std::string(DatabaseRestartTest&)> press;
};

// GoogleTest finds this function by the argument's namespace and prints the name in its messages
// instead of the bytes of the struct.
void PrintTo(const Read& read, std::ostream* out) { *out << read.name; }

class ReadAfterRestartTest : public DatabaseRestartTest, public ::testing::WithParamInterface<Read> {};

TEST_P(ReadAfterRestartTest, IsAnsweredOnANewSessionAsIfNothingHadHappened) {
    const Read& read = GetParam();
    // What the press needs stored, and the press once on the live session.
    hold(newWriteKey());
    sell();
    withdraw(newWriteKey(), 2000);
    // The expected answer is whatever the same press gives on the live session, so no entry needs
    // a constant. A press must therefore not change what it reads.
    const std::string before = read.press(*this);

    const auto ended = tillSession();
    endTillSession(ended);
    std::string after;
    // The assignment sits inside the assertion so that an exception from the dead session is
    // reported as a failure of this press.
    ASSERT_NO_THROW(after = read.press(*this));
    EXPECT_EQ(after, before);
    const auto sessions = tillSessions();
    // No session would mean the press was answered without the database, and two that the till
    // opened more than it keeps.
    ASSERT_EQ(sessions.size(), 1u) << "the press reached the database";
    // The process id must differ from the one ended, which shows that the till connected anew.
    EXPECT_NE(sessions[0], ended);
}

// The last argument turns each entry's name into part of the test name, so names must be unique
// and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    EveryRead, ReadAfterRestartTest,
    ::testing::Values(
        Read{"product_by_code",
             [](DatabaseRestartTest& test) {
                 // std::get throws when the code was recognised as something else, so a wrong kind
                 // of result fails the press as well.
                 return std::get<ProductDto>(
                            test.till->get<ScanBarcodeService>().detectBarCode(test::TillDbTest::kTeaCode))
                     .code();
             }},
        Read{"member_card",
             [](DatabaseRestartTest& test) {
                 const auto member =
                     std::get<CustomerDto>(test.till->get<ScanBarcodeService>().detectBarCode(kMemberCard));
                 return std::to_string(member.id()) + " " + member.nameRM.value_or("");
             }},
        Read{"staff_card",
             [](DatabaseRestartTest& test) {
                 return std::get<UserDto>(test.till->get<ScanBarcodeService>().detectBarCode(kOtherStaffCode))
                     .nameRM.value_or("");
             }},
        Read{"coupon",
             [](DatabaseRestartTest& test) {
                 // Spells the cart out as one word per row, so a missing coupon or a changed order
                 // alters the text.
                 const Cart cart = test.till->get<ApplyCouponService>().applyCoupon(kRestartCoupon, {}, test.twoTeas);
                 std::string rows;
                 for (const auto& row : cart) rows += row->isCoupon() ? "coupon " : "product ";
                 return rows;
             }},
        Read{"product_finder",
             [](DatabaseRestartTest& test) {
                 return std::to_string(test.till->get<ProductService>().search("4901234", 0, 20).size()) + " found";
             }},
        Read{"held_cart",
             [](DatabaseRestartTest& test) {
                 // Reading the id of the newest held cart leaves it in place. getReservedData()
                 // would take it away, and the second press could not answer the same.
                 return std::to_string(test.held().getNewestReserved(test.tillPos.idRM).id());
             }},
        Read{"purchase_history",
             [](DatabaseRestartTest& test) {
                 return std::to_string(
                            test.till->get<CheckOutHistoryService>().getByCustomerCode(kMemberCard, 10, 0).size()) +
                        " sales";
             }},
        Read{"closing_summary",
             [](DatabaseRestartTest& test) {
                 // Three figures of the report go into one text, so a change in any of them breaks
                 // the comparison.
                 const auto report = test.logs().purchaseReport(test.tillPos.idRM);
                 return std::to_string(report.totalRevenue) + " yen in " + std::to_string(report.cashCount) +
                        " sales, " + std::to_string(report.withdrawalAmount) + " yen withdrawn";
             }}),
    [](const auto& instance) { return std::string(instance.param.name); });

// What one press stores: stored exactly once after the restart, and
// answered as stored.
struct Write {
    const char* name;
    // On the live session: what the press needs, and a press of the same
    // kind before it, so that its statements were in use.
    std::function<void(DatabaseRestartTest&)> before;
    std::function<void(DatabaseRestartTest&)> press;
    // How much of what the press stores the database holds.
    std::function<int64_t(DatabaseRestartTest&)> stored;
    // What one press adds to it.
    int64_t change = 1;
};

// Does for writes what the function above does for reads: failures show the entry's name.
void PrintTo(const Write& write, std::ostream* out) { *out << write.name; }

class WriteAfterRestartTest : public DatabaseRestartTest, public ::testing::WithParamInterface<Write> {};

TEST_P(WriteAfterRestartTest, IsStoredOnceOnANewSessionAsIfNothingHadHappened) {
    const Write& write = GetParam();
    write.before(*this);
    // The count is taken after the preparation, so the earlier press of the same kind is already
    // in it.
    const auto storedBefore = write.stored(*this);

    const auto ended = tillSession();
    endTillSession(ended);
    ASSERT_NO_THROW(write.press(*this));
    // For a sale with a change of 1, an unchanged count would mean the sale was lost, and two more
    // that it was sent twice.
    EXPECT_EQ(write.stored(*this), storedBefore + write.change);
    const auto sessions = tillSessions();
    ASSERT_EQ(sessions.size(), 1u) << "the press reached the database";
    EXPECT_NE(sessions[0], ended);
}

// A table name cannot be a bound parameter, so it is joined into the text; the callers pass
// literals.
int64_t countOf(DatabaseRestartTest& t, const std::string& table) { return t.number("SELECT count(*) FROM " + table); }

INSTANTIATE_TEST_SUITE_P(
    EveryWrite, WriteAfterRestartTest,
    ::testing::Values(
        Write{"sale", [](DatabaseRestartTest& test) { test.sell(); }, [](DatabaseRestartTest& test) { test.sell(); },
              [](DatabaseRestartTest& test) { return countOf(test, "orders"); }},
        Write{"withdrawal", [](DatabaseRestartTest& test) { test.withdraw(newWriteKey(), 1000); },
              [](DatabaseRestartTest& test) { test.withdraw(newWriteKey(), 3000); },
              [](DatabaseRestartTest& test) { return countOf(test, "withdrawal"); }},
        Write{"hold", [](DatabaseRestartTest& test) { test.hold(newWriteKey()); },
              [](DatabaseRestartTest& test) { test.hold(newWriteKey()); },
              [](DatabaseRestartTest& test) { return countOf(test, "reserved"); }},
        Write{"restore",
              [](DatabaseRestartTest& test) {
                  // The first hold and restore put the restoring statements to use, and the second
                  // hold leaves the one row that the press takes. The count then falls by one,
                  // hence the change of -1.
                  test.hold(newWriteKey());
                  test.held().getReservedData();
                  test.hold(newWriteKey());
              },
              [](DatabaseRestartTest& test) { EXPECT_EQ(test.held().getReservedData().rows.size(), 1u); },
              [](DatabaseRestartTest& test) { return countOf(test, "reserved"); }, -1},
        Write{"closing",
              [](DatabaseRestartTest& test) {
                  // The first closing is the earlier press of the same kind, and the login opens a
                  // new log for the tested press to close.
                  test.close(newWriteKey());
                  test.logIn(newWriteKey(), 5);
              },
              [](DatabaseRestartTest& test) { test.close(newWriteKey(), 15000); },
              [](DatabaseRestartTest& test) {
                  return test.number("SELECT count(*) FROM activity_logs WHERE closing_time IS NOT NULL");
              }},
        // The first login after a closing opens the day's log.
        Write{"opening_login",
              [](DatabaseRestartTest& test) {
                  // The login between the closings is the earlier press of the same kind. The
                  // second closing ends the log it opened, so the tested login again finds none
                  // open.
                  test.close(newWriteKey());
                  test.logIn(newWriteKey(), 5);
                  test.close(newWriteKey());
              },
              [](DatabaseRestartTest& test) { test.logIn(newWriteKey(), 5); },
              [](DatabaseRestartTest& test) {
                  // An open log has no closing time. A login that opened two logs, or none, would
                  // miss the expected change of one.
                  return test.number("SELECT count(*) FROM activity_logs WHERE closing_time IS NULL");
              }},
        // The opening page's float, kept by the day's log.
        Write{"opening_float",
              [](DatabaseRestartTest& test) {
                  // The earlier press uses 5000 so that the counts, which look for 8000, do not
                  // take it in.
                  test.till->get<PosService>().addUserInfo(
                      PosService::UserInfo{.exchangeMoney = 5000, .storeOpeningDate = "2024/03/01"});
              },
              [](DatabaseRestartTest& test) {
                  auto& registers = test.till->get<PosService>();
                  // The assertion leaves this function when the register refuses the float, and
                  // the day's log is then not touched.
                  ASSERT_TRUE(registers.addUserInfo(
                      PosService::UserInfo{.exchangeMoney = 8000, .storeOpeningDate = "2024/03/01"}));
                  test.logs().keepOpeningFloat(registers.requireCurrent().idRM, 8000);
              },
              [](DatabaseRestartTest& test) {
                  // The float must arrive in two places, the register and the day's log. Each
                  // count rises by one, which makes the change of 2; if either write were lost,
                  // the sum would be 1 short.
                  return test.number("SELECT count(*) FROM pos WHERE id = $1 AND exchange_money = 8000",
                                     {test.tillPos.idRM}) +
                         test.number("SELECT count(*) FROM activity_logs WHERE pos_id = $1 AND starting_cash = 8000",
                                     {test.tillPos.idRM});
              },
              2},
        Write{"cashier_change", [](DatabaseRestartTest& test) { test.changeCashier(kFirstStaffCode); },
              [](DatabaseRestartTest& test) { test.changeCashier(kOtherStaffCode); },
              [](DatabaseRestartTest& test) {
                  // One new link between the log and user 8, and the register now naming user 8,
                  // make the change of 2.
                  return test.number("SELECT count(*) FROM activity_log_user_links WHERE user_id = 8") +
                         test.number("SELECT count(*) FROM pos WHERE id = $1 AND user_id = 8", {test.tillPos.idRM});
              },
              2},
        Write{"register_setup",
              [](DatabaseRestartTest& test) { test.setup().saveSetup(1, std::nullopt, test.devices(1)); },
              [](DatabaseRestartTest& test) { test.setup().saveSetup(2, std::nullopt, test.devices(2)); },
              [](DatabaseRestartTest& test) {
                  // The register moves to store 2, which adds 1, and its links grow from two
                  // devices to three, which adds another. Links of the first setup left in place
                  // would push the sum higher.
                  return test.number("SELECT count(*) FROM pos WHERE id = $1 AND store_id = 2", {test.tillPos.idRM}) +
                         test.number("SELECT count(*) FROM pos_peripheral_link WHERE pos_id = $1", {test.tillPos.idRM});
              },
              2},
        Write{"devices", [](DatabaseRestartTest& test) { test.setup().saveDevices(test.devices(1)); },
              [](DatabaseRestartTest& test) { test.setup().saveDevices(test.devices(2)); },
              [](DatabaseRestartTest& test) {
                  // The links go from two, a printer and one scanner, to three. Saving replaces
                  // the former choice, so adding to it would give five.
                  return test.number("SELECT count(*) FROM pos_peripheral_link WHERE pos_id = $1", {test.tillPos.idRM});
              }},
        Write{"negotiated_price", [](DatabaseRestartTest& test) { test.negotiate(newWriteKey(), 950); },
              [](DatabaseRestartTest& test) { test.negotiate(newWriteKey(), 900); },
              [](DatabaseRestartTest& test) { return countOf(test, "strategy_products"); }}),
    [](const auto& instance) { return std::string(instance.param.name); });

// A write whose session ends after it went out may have been stored: it is
// never sent again blindly, its key settles it. The session the restart
// ended is replaced first, so the write and its COMMIT go out.
TEST_F(DatabaseRestartTest, AWriteCutAfterItWentOutIsSettledByItsKey) {
    using Cut = test::CommitCuttingRelay::Cut;
    struct Case {
        const char* what;
        Cut cut;
        bool stored;
    };
    const Case cases[] = {
        {"the COMMIT's answer is lost", Cut::answerLost, true},
        {"the COMMIT is lost on its way", Cut::commitLost, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto before = countOf(*this, "withdrawal");
        const auto cutsBefore = relay->cuts();
        // Each round starts with a dead session, so the withdrawal also has to get past the
        // reconnect before its COMMIT can be cut.
        endTillSession(tillSession());
        // The cut is set after the session has been ended, so that it falls on the withdrawal's
        // COMMIT.
        relay->cutNextCommit(c.cut);
        // The key is kept in a variable because the log check below looks for it.
        const std::string key = newWriteKey();
        test::LogCapture log;
        if (c.stored) {
            // The server has stored the row and only its answer is missing. Looking the key up
            // finds the withdrawal, and the caller gets it as if nothing had happened.
            EXPECT_EQ(withdraw(key, 4000).withdrawMoneyRM, 4000);
        } else {
            // The COMMIT never arrived, so the key leads to no row. The caller gets the lost
            // connection as an error, and nothing is sent again on its behalf.
            EXPECT_THROW(withdraw(key, 4000), DatabaseConnectionLostError);
        }
        // Takes the cut back in case it was not used, so that it cannot hit a later statement or
        // the next round.
        relay->cutNextCommit(Cut::none);
        EXPECT_EQ(relay->cuts(), cutsBefore + 1) << "the COMMIT went out";
        // With the answer lost there is one row more, not two, which also shows that the write was
        // not repeated. With the COMMIT lost the count stays as it was.
        EXPECT_EQ(countOf(*this, "withdrawal"), before + (c.stored ? 1 : 0));
        // The key is looked up once in both cases; the log line is how the test sees that the
        // outcome was asked for and not assumed.
        EXPECT_EQ(log.linesWith({"looking key " + key + " up"}), 1) << log.text();
    }
}

}  // namespace
}  // namespace pos
