#include "application/unsettled_writes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "application/auth/auth_cubit.h"
#include "application/auth/repository_held_cart_discarder.h"
#include "application/catalog/rank_service.h"
#include "application/printing/peripheral_service.h"
#include "application/register/config_store_info_cubit.h"
#include "application/register/register_setup_service.h"
#include "application/register/setting_cubit.h"
#include "application/sale/list_price_cubit.h"
#include "application/sale/sale_db_fixture.h"
#include "application/store_operation/closing_process_cubit.h"
#include "application/store_operation/money_withdrawal_cubit.h"
#include "domain/repositories/rank_repository.h"
#include "generated/s.h"
#include "infrastructure/auth/oauth2_manager.h"
#include "infrastructure/impl_repositories/local_auth_repository_impl.h"
#include "platform/preferences_store.h"
#include "platform/store_worker.h"
#include "support/breakable_links.h"
#include "support/commit_cutting_relay.h"
#include "support/temp_folder.h"
#include "support/test_loop.h"

// A namespace of its own: the test programs compile their files in batches.
namespace pos::unsettled_write_table {
namespace {

using Cut = test::CommitCuttingRelay::Cut;

const std::string kTeaCode = "4901234567894";
// The staff codes of users 6 and 7.
std::string staffCode(int64_t user) { return "10000000000000" + std::to_string(user); }

// A page of the till as the cashier uses it: one press of its save button
// with a content (an amount, a count, a price, a choice of devices), and what
// the page then tells.
class Page {
public:
    virtual ~Page() = default;
    virtual void press(int64_t content) = 0;
    // What the page announced as stored (its figure where it shows one), or
    // none when it announced no save.
    virtual std::optional<int64_t> announced() const = 0;
    // The catalog message of a save that was not announced; empty when none.
    virtual std::string failure() const = 0;
};

class UnsettledWriteTableTest;

// One kind of keyed write: the page that makes it, the content of its first
// press and of a later different one (0: the write has no other content),
// and what one stored write of a content leaves in the database.
struct WriteKind {
    const char* name;
    std::function<std::unique_ptr<Page>(UnsettledWriteTableTest&)> open;
    int64_t content;
    int64_t another;
    // What a later different content does while the first is unknown:
    // waits for it (found stored, that is the write), replaces it (a choice
    // of devices) or is a write of its own (another cashier's login).
    enum class Another { waits, replaces, isItsOwn } anotherIs;
    std::function<void(UnsettledWriteTableTest&, int64_t content)> expectStoredOnce;
};

// A second register, the till, whose connection runs through a relay that
// can cut the COMMIT of its next write and keep the database away, with its
// own preferences folder; a cashier (user 5) on duty with an open activity
// log; two more cashiers (users 6 and 7) and a second store (S002).
class UnsettledWriteTableTest : public test::SaleDbTest {
public:
    using SaleDbTest::committed;
    using SaleDbTest::member;
    using SaleDbTest::stocked;

    void SetUp() override {
        SaleDbTest::SetUp();
        product(101, kTeaCode, 1000);
        exec(
            "INSERT INTO up_users (id, username, name, name_kana, user_code) VALUES"
            " (6, 'suzuki', '鈴木', 'スズキ', '" +
            staffCode(6) + "'), (7, 'sato', '佐藤', 'サトウ', '" + staffCode(7) +
            "');"
            "INSERT INTO stores (id, store_code, name) VALUES (2, 'S002', '駅前店')");
        relay = test::CommitCuttingRelay::toTestServer();
        startTill(true);
        auto& registers = till->get<PosService>();
        ASSERT_TRUE(registers.addUserInfo({.exchangeMoney = 10000, .storeOpeningDate = "2024/03/01", .userId = 5}));
        tillPosId = registers.requireCurrent().idRM;
        till->get<ActivityLogsService>().update(tillPosId, 1, 5);
    }
    void TearDown() override {
        page.reset();
        settle();
        SaleDbTest::TearDown();
    }

    // The till's program starts: its services and what it kept in its preferences.
    void startTill(bool first) {
        preferences = std::make_shared<PreferencesStore>(folder.path());
        unsettled = std::make_shared<UnsettledWrites>(preferences);
        if (first) {
            till = anotherRegister("machine-b", "レジ2", relay->conninfo(db.name()), nullptr, unsettled);
            return;
        }
        // The register's row stays as the program left it.
        till = std::make_unique<ServiceRegistry>();
        till->registerInstance(std::make_shared<PostgresAccess>(relay->conninfo(db.name())));
        DataSourceRegistration::schemaFor(*till).initializeLocalDataSource();
        test::registerRegisterServices(*till, "machine-b");
        test::registerSaleRepositories(*till);
        registerConnection(*till);
        till->registerInstance(unsettled);
        SaleServiceRegistration::initialize(*till);
    }
    // The program is killed while the page is open, and started again.
    void restart() {
        page.reset();
        settle();
        startTill(false);
    }

    void settle() { ASSERT_TRUE(loop->settle(*worker)); }
    BackgroundCalls calls() { return BackgroundCalls(worker, loop); }
    std::shared_ptr<RegisterSetupService> setup() {
        auto peripherals = std::make_shared<PeripheralService>(std::make_shared<test::BreakableLinks>(*till), nullptr,
                                                               nullptr, nullptr);
        return std::make_shared<RegisterSetupService>(till->getShared<PosService>(), peripherals,
                                                      till->getShared<TransactionRunner>());
    }
    // A choice of devices: 1 the scanner, 2 the scanner and the receipt printer.
    static std::vector<PeripheralDto> devices(int64_t choice) {
        std::vector<PeripheralDto> chosen{PeripheralDto{.nameRM = "Scanner", .productIdRM = 1, .vendorIdRM = 0x1234}};
        if (choice == 2) chosen.push_back(PeripheralDto{.nameRM = "Receipt", .printerIdRM = "Receipt"});
        return chosen;
    }
    void expectLinks(int64_t choice) {
        const auto links =
            committed("SELECT coalesce(printer_id, '-') AS printer FROM pos_peripheral_link WHERE pos_id = '" +
                      tillPosId + "' ORDER BY printer");
        ASSERT_EQ(static_cast<int64_t>(links.size()), choice) << "the chosen devices, each linked once";
        EXPECT_EQ(links[0]["printer"], "-");
        if (choice == 2) {
            EXPECT_EQ(links[1]["printer"], "Receipt");
        }
    }
    int64_t countOf(const std::string& query) { return committed(query)[0]["n"].get<int64_t>(); }

    std::unique_ptr<test::CommitCuttingRelay> relay;
    std::unique_ptr<ServiceRegistry> till;
    std::string tillPosId;
    test::TempFolder folder;
    std::shared_ptr<PreferencesStore> preferences;
    std::shared_ptr<UnsettledWrites> unsettled;
    std::shared_ptr<test::TestLoop> loop = std::make_shared<test::TestLoop>();
    // Declared after what its jobs use, so it finishes them before those go.
    std::shared_ptr<StoreWorker> worker = std::make_shared<StoreWorker>();
    std::unique_ptr<Page> page;
};

// "Confirmation" on the withdrawal page; the notice tells the stored row's amount.
class WithdrawalPage final : public Page {
public:
    explicit WithdrawalPage(UnsettledWriteTableTest& t) : t_(t) {
        auto& till = *t.till;
        cubit_ = std::make_unique<MoneyWithdrawalCubit>(
            MoneyWithdrawalCubit::Services{
                till.getShared<PosService>(),
                std::make_shared<WithdrawalService>(till.getShared<LocalWithdrawalRepository>(),
                                                    till.getShared<TransactionRunner>(), till.getShared<Clock>()),
                till.getShared<UserService>(), till.getShared<ActivityLogsService>(), t.unsettled},
            t.calls());
        cubit_->init();
        t.settle();
    }
    void press(int64_t yen) override {
        cubit_->saveWithdrawal(std::to_string(yen), "両替");
        t_.settle();
    }
    std::optional<int64_t> announced() const override {
        if (!cubit_->state().stored) return std::nullopt;
        return cubit_->state().stored->withdrawMoneyRM;
    }
    std::string failure() const override { return cubit_->state().outcome.failure; }

private:
    UnsettledWriteTableTest& t_;
    std::unique_ptr<MoneyWithdrawalCubit> cubit_;
};

// "Confirmation" on the closing page with the till counted in 1,000 yen notes.
class ClosingPage final : public Page {
public:
    explicit ClosingPage(UnsettledWriteTableTest& t) : t_(t) {
        auto& till = *t.till;
        cubit_ = std::make_unique<ClosingProcessCubit>(
            ClosingProcessCubit::Services{
                till.getShared<ActivityLogsService>(), till.getShared<PosService>(), till.getShared<UserService>(),
                t.unsettled,
                KeptWriteLookUps{
                    till.getShared<ActivityLogsService>(),
                    std::make_shared<WithdrawalService>(till.getShared<LocalWithdrawalRepository>(),
                                                        till.getShared<TransactionRunner>(), till.getShared<Clock>()),
                    till.getShared<StrategyProductService>(), t.setup()}},
            t.calls());
        cubit_->purchaseReport();
        t.settle();
    }
    void press(int64_t yen) override {
        cubit_->updateQuantityMoney(3, yen / 1000);
        cubit_->submitStoreClosingProcess();
        t_.settle();
    }
    std::optional<int64_t> announced() const override {
        if (!cubit_->state().closed) return std::nullopt;
        return cubit_->state().closedWith;
    }
    std::string failure() const override { return cubit_->state().outcome.failure; }

private:
    UnsettledWriteTableTest& t_;
    std::unique_ptr<ClosingProcessCubit> cubit_;
};

// The opening's login form: a cashier's card (the content is the user) for
// the opening; the form announces the user logged in.
class LoginForm final : public Page {
public:
    explicit LoginForm(UnsettledWriteTableTest& t) : t_(t) {
        auto& till = *t.till;
        auto local = std::make_shared<LocalService>(t.preferences);
        auto tokens = std::make_shared<Oauth2Manager<AuthenticationDto>>(
            std::nullopt, [local](const std::optional<AuthenticationDto>& login) { local->saveAuth(login); });
        auto auth = std::make_shared<AuthService>(
            AuthService::Services{std::make_shared<LocalAuthRepositoryImpl>(), local, till.getShared<PosService>(),
                                  till.getShared<UserService>(), till.getShared<ActivityLogsService>(),
                                  till.getShared<StoreService>(), tokens});
        navigation_ = std::make_shared<AuthNavigationCubit>(till.getShared<PosService>(), local, t.calls());
        cubit_ = std::make_unique<AuthCubit>(
            navigation_,
            AuthCubit::Services{
                auth, till.getShared<UserService>(), till.getShared<PosService>(), local, tokens,
                std::make_shared<RepositoryHeldCartDiscarder>(till.getShared<LocalReservedRepository>()), t.unsettled},
            t.calls());
    }
    void press(int64_t user) override {
        cubit_->login(staffCode(user), LoginPurpose::openingProcess);
        t_.settle();
    }
    std::optional<int64_t> announced() const override {
        const auto& user = cubit_->state().outcomes().loggedIn;
        if (!user) return std::nullopt;
        return user->id();
    }
    std::string failure() const override {
        const auto& flags = cubit_->state().flags();
        return flags.isFailure ? flags.errorValue.value_or("") : "";
    }

private:
    UnsettledWriteTableTest& t_;
    std::shared_ptr<AuthNavigationCubit> navigation_;
    std::unique_ptr<AuthCubit> cubit_;
};

// "Save" of the price negotiation form: the member's price for the tea; the
// form hands on the stored price.
class NegotiationForm final : public Page {
public:
    explicit NegotiationForm(UnsettledWriteTableTest& t) : t_(t) {
        auto& till = *t.till;
        cubit_ = std::make_unique<ListPriceCubit>(
            ListPriceCubit::Services{std::make_shared<RankService>(till.getShared<RankRepository>()),
                                     till.getShared<StoreService>(), till.getShared<StrategyProductService>(),
                                     till.getShared<UserService>(), till.getShared<PosService>(),
                                     till.getShared<Clock>(), t.unsettled},
            t.calls());
        cubit_->loadSeller();
        t.settle();
        cubit_->setSelectedProrduct(t.stocked(kTeaCode));
    }
    void press(int64_t yen) override {
        cubit_->save(std::to_string(yen), t_.member());
        t_.settle();
    }
    std::optional<int64_t> announced() const override {
        if (!cubit_->state().success || !cubit_->stored()) return std::nullopt;
        return cubit_->stored()->newPriceRM;
    }
    std::string failure() const override { return cubit_->state().saveOutcome.failure; }

private:
    UnsettledWriteTableTest& t_;
    std::unique_ptr<ListPriceCubit> cubit_;
};

// "Save" of the peripheral settings page with a choice of devices.
class PeripheralSettingsPage final : public Page {
public:
    explicit PeripheralSettingsPage(UnsettledWriteTableTest& t)
        : t_(t), cubit_(std::make_unique<SettingCubit>(t.setup(), t.calls(), t.unsettled)) {}
    void press(int64_t choice) override {
        cubit_->reloadUsbDevices();
        for (const auto& device : UnsettledWriteTableTest::devices(choice)) cubit_->selectDevice(device);
        cubit_->saveSelectedDevices();
        t_.settle();
        if (cubit_->state().save == SettingState::Save::saved) saved_ = choice;
    }
    std::optional<int64_t> announced() const override { return saved_; }
    std::string failure() const override { return cubit_->state().outcome.failure; }

private:
    UnsettledWriteTableTest& t_;
    std::unique_ptr<SettingCubit> cubit_;
    std::optional<int64_t> saved_;
};

// "Save" of the register setup page: store S002, the number it offers and
// the scanner and the printer; the page shows the stored number.
class SetupPage final : public Page {
public:
    explicit SetupPage(UnsettledWriteTableTest& t) : t_(t) {
        cubit_ = std::make_unique<ConfigStoreInfoCubit>(
            ConfigStoreInfoCubit::Services{t.till->getShared<PosService>(), t.setup(), t.unsettled}, t.calls());
    }
    void press(int64_t choice) override {
        cubit_->selectStore(StoreDto{.idRM = 2, .nameRM = "駅前店", .storeCodeRM = "S002"});
        cubit_->getNextPosNo();
        t_.settle();
        for (const auto& device : UnsettledWriteTableTest::devices(choice)) cubit_->selectDevice(device);
        cubit_->saveSelectedDevicesAndStore();
        t_.settle();
    }
    std::optional<int64_t> announced() const override {
        if (!cubit_->state().saved) return std::nullopt;
        const auto stored = t_.committed("SELECT name FROM pos WHERE id = '" + t_.tillPosId + "'");
        EXPECT_EQ(cubit_->state().posNo, stored[0]["name"].get<std::string>()) << "the page shows the stored number";
        return 2;
    }
    std::string failure() const override { return cubit_->state().outcome.failure; }

private:
    UnsettledWriteTableTest& t_;
    std::unique_ptr<ConfigStoreInfoCubit> cubit_;
};

template <typename P>
std::unique_ptr<Page> opened(UnsettledWriteTableTest& t) {
    return std::make_unique<P>(t);
}

const WriteKind kKinds[] = {
    {"withdrawal", opened<WithdrawalPage>, 2000, 3000, WriteKind::Another::waits,
     [](UnsettledWriteTableTest& t, int64_t yen) {
         const auto rows = t.committed("SELECT withdraw_money FROM withdrawal");
         ASSERT_EQ(rows.size(), 1u) << "one withdrawal, one row";
         EXPECT_EQ(rows[0]["withdraw_money"], yen);
     }},
    {"closing", opened<ClosingPage>, 12000, 15000, WriteKind::Another::waits,
     [](UnsettledWriteTableTest& t, int64_t yen) {
         const auto rows =
             t.committed("SELECT ending_cash, closing_time IS NOT NULL AS closed FROM activity_logs WHERE pos_id = '" +
                         t.tillPosId + "'");
         ASSERT_EQ(rows.size(), 1u) << "one day, closed once";
         EXPECT_EQ(rows[0]["ending_cash"], yen);
         EXPECT_EQ(rows[0]["closed"], true);
     }},
    {"opening", opened<LoginForm>, 6, 7, WriteKind::Another::isItsOwn,
     [](UnsettledWriteTableTest& t, int64_t user) {
         EXPECT_EQ(t.countOf("SELECT count(*) AS n FROM activity_logs WHERE pos_id = '" + t.tillPosId + "'"), 1)
             << "the login joins the open log";
         EXPECT_EQ(
             t.countOf("SELECT count(*) AS n FROM activity_log_user_links WHERE user_id = " + std::to_string(user)), 1)
             << "one login, one working period";
     }},
    {"negotiated_price", opened<NegotiationForm>, 950, 900, WriteKind::Another::waits,
     [](UnsettledWriteTableTest& t, int64_t yen) {
         const auto rows = t.committed("SELECT new_price, product_code, customer_code FROM strategy_products");
         ASSERT_EQ(rows.size(), 1u) << "one save, one price";
         EXPECT_EQ(rows[0]["new_price"], yen);
         EXPECT_EQ(rows[0]["product_code"], kTeaCode);
     }},
    {"device_save", opened<PeripheralSettingsPage>, 2, 1, WriteKind::Another::replaces,
     [](UnsettledWriteTableTest& t, int64_t choice) { t.expectLinks(choice); }},
    {"setup_save", opened<SetupPage>, 2, 0, WriteKind::Another::waits,
     [](UnsettledWriteTableTest& t, int64_t choice) {
         const auto rows = t.committed("SELECT store_id, is_configured FROM pos WHERE device_id = 'machine-b'");
         ASSERT_EQ(rows.size(), 1u);
         EXPECT_EQ(rows[0]["store_id"], 2);
         EXPECT_EQ(rows[0]["is_configured"], true);
         t.expectLinks(choice);
     }},
};

// What the cashier does after the first press.
enum class Next {
    settledAtOnce,  // nothing: the answer was lost, the look-up told
    pressAgain,     // unknown: the same press on the same page
    leave,          // unknown: the page goes, a new one, the same press
    restart,        // unknown: the program ends, starts again, the same press
    another,        // unknown: a press with another content on the same page
};

struct Case {
    WriteKind kind;
    Next next;
    const char* nextName;
    Cut cut;  // answerLost: stored at the first press; commitLost: not stored
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.kind.name << "/" << c.nextName; }

class UnsettledWriteCaseTest : public UnsettledWriteTableTest, public ::testing::WithParamInterface<Case> {};

// Whatever the cashier does after a save of unknown outcome, each write has
// one effect, nothing is lost, and the page announces the stored figures.
TEST_P(UnsettledWriteCaseTest, TheCashiersNextStepsStoreOneEffectAndAnnounceTheStoredFigures) {
    const Case& c = GetParam();
    const bool storedFirst = c.cut == Cut::answerLost;
    page = c.kind.open(*this);
    relay->cutNextCommit(c.cut);
    if (c.next != Next::settledAtOnce) relay->refuseConnections(true);
    page->press(c.kind.content);
    EXPECT_EQ(relay->cuts(), 1) << "the write's COMMIT was cut";

    if (c.next == Next::settledAtOnce) {
        EXPECT_EQ(page->announced(), c.kind.content) << "stored, and told so";
        c.kind.expectStoredOnce(*this, c.kind.content);
        EXPECT_TRUE(unsettled->all().empty()) << "nothing left to settle";
        return;
    }
    EXPECT_EQ(page->failure(), S::current().err_com_outcome_unknown()) << "neither stored nor not stored";
    EXPECT_EQ(page->announced(), std::nullopt);
    EXPECT_FALSE(unsettled->all().empty()) << "kept by the register";

    relay->refuseConnections(false);
    if (c.next == Next::leave) page = c.kind.open(*this);
    if (c.next == Next::restart) {
        restart();
        page = c.kind.open(*this);
    }
    const int64_t pressed = c.next == Next::another ? c.kind.another : c.kind.content;
    page->press(pressed);
    const bool waited = c.next == Next::another && c.kind.anotherIs == WriteKind::Another::waits;
    const int64_t effect = storedFirst && waited ? c.kind.content : pressed;
    EXPECT_EQ(page->failure(), "");
    EXPECT_EQ(page->announced(), effect) << "the stored figures";
    c.kind.expectStoredOnce(*this, effect);
    if (c.next == Next::another && c.kind.anotherIs == WriteKind::Another::isItsOwn && storedFirst) {
        c.kind.expectStoredOnce(*this, c.kind.content);
    }
    EXPECT_TRUE(unsettled->all().empty()) << "settled";
}

INSTANTIATE_TEST_SUITE_P(EveryKeyedWrite, UnsettledWriteCaseTest, ::testing::ValuesIn([] {
                             const std::pair<Next, const char*> nexts[] = {{Next::pressAgain, "press_again"},
                                                                           {Next::leave, "leave"},
                                                                           {Next::restart, "restart"},
                                                                           {Next::another, "another"}};
                             std::vector<Case> cases;
                             for (const auto& kind : kKinds) {
                                 cases.push_back({kind, Next::settledAtOnce, "answer_lost", Cut::answerLost});
                                 for (const auto& [next, name] : nexts) {
                                     if (next == Next::another && kind.another == 0) continue;
                                     cases.push_back({kind, next, name, Cut::answerLost});
                                     cases.push_back({kind, next, name, Cut::commitLost});
                                 }
                             }
                             return cases;
                         }()),
                         [](const auto& test) {
                             return std::string(test.param.kind.name) + "_" + test.param.nextName + "_" +
                                    (test.param.cut == Cut::answerLost ? "stored" : "not_stored");
                         });

class StillAwayTest : public UnsettledWriteTableTest, public ::testing::WithParamInterface<Case> {};

// While the database stays away, a press over a kept write, of its content
// or another, says why it waits: the notice of an unknown outcome, never the
// database's error. The kept write survives, and once the database is back
// the next press stores one effect.
TEST_P(StillAwayTest, APressWhileTheDatabaseIsStillAwaySaysTheKeptWriteWaits) {
    const Case& c = GetParam();
    page = c.kind.open(*this);
    relay->cutNextCommit(c.cut);
    relay->refuseConnections(true);
    page->press(c.kind.content);
    ASSERT_EQ(page->failure(), S::current().err_com_outcome_unknown());
    ASSERT_EQ(unsettled->all().size(), 1u);
    const std::string key = unsettled->all()[0].key;

    std::vector<int64_t> presses{c.kind.content};
    if (c.kind.another != 0) presses.push_back(c.kind.another);
    for (const int64_t pressed : presses) {
        SCOPED_TRACE(pressed);
        page->press(pressed);
        EXPECT_EQ(page->failure(), S::current().err_com_outcome_unknown()) << "says why it waits";
        EXPECT_EQ(page->announced(), std::nullopt);
        ASSERT_EQ(unsettled->all().size(), 1u) << "the kept write survives";
        EXPECT_EQ(unsettled->all()[0].key, key);
        EXPECT_TRUE(UnsettledWrites(std::make_shared<PreferencesStore>(folder.path())).isKept(key))
            << "a restart finds it";
    }

    relay->refuseConnections(false);
    page->press(c.kind.content);
    EXPECT_EQ(page->failure(), "");
    EXPECT_EQ(page->announced(), c.kind.content);
    c.kind.expectStoredOnce(*this, c.kind.content);
    EXPECT_TRUE(unsettled->all().empty()) << "settled";
}

INSTANTIATE_TEST_SUITE_P(EveryKeyedWrite, StillAwayTest, ::testing::ValuesIn([] {
                             std::vector<Case> cases;
                             for (const auto& kind : kKinds) {
                                 cases.push_back({kind, Next::pressAgain, "still_away", Cut::answerLost});
                                 cases.push_back({kind, Next::pressAgain, "still_away", Cut::commitLost});
                             }
                             return cases;
                         }()),
                         [](const auto& test) {
                             return std::string(test.param.kind.name) + "_" +
                                    (test.param.cut == Cut::answerLost ? "stored" : "not_stored");
                         });

struct KeptCase {
    WriteKind kind;
    Cut cut;
};

void PrintTo(const KeptCase& c, std::ostream* out) { *out << c.kind.name; }

class ClosingOverAKeptWriteTest : public UnsettledWriteTableTest, public ::testing::WithParamInterface<KeptCase> {};

// The day closes over settled writes only: a kept write with a look-up is
// looked up and settled by the closing, which then closes the day once.
TEST_P(ClosingOverAKeptWriteTest, TheClosingSettlesTheKeptWriteByItsLookUpAndClosesTheDay) {
    const KeptCase& c = GetParam();
    page = c.kind.open(*this);
    relay->cutNextCommit(c.cut);
    relay->refuseConnections(true);
    page->press(c.kind.content);
    ASSERT_EQ(page->failure(), S::current().err_com_outcome_unknown());
    ASSERT_FALSE(unsettled->all().empty());
    relay->refuseConnections(false);

    page = std::make_unique<ClosingPage>(*this);
    page->press(12000);
    EXPECT_EQ(page->failure(), "");
    EXPECT_EQ(page->announced(), 12000) << "the day is closed with the count";
    EXPECT_TRUE(unsettled->all().empty()) << "the kept write is settled";
    if (c.cut == Cut::answerLost) c.kind.expectStoredOnce(*this, c.kind.content);
    EXPECT_EQ(countOf("SELECT count(*) AS n FROM activity_logs WHERE closing_time IS NOT NULL AND pos_id = '" +
                      tillPosId + "'"),
              1);
}

INSTANTIATE_TEST_SUITE_P(EveryKeptKind, ClosingOverAKeptWriteTest, ::testing::ValuesIn([] {
                             std::vector<KeptCase> cases;
                             for (const auto& kind : kKinds) {
                                 if (std::string(kind.name) == "closing") continue;
                                 cases.push_back({kind, Cut::answerLost});
                                 cases.push_back({kind, Cut::commitLost});
                             }
                             return cases;
                         }()),
                         [](const auto& test) {
                             return std::string(test.param.kind.name) + "_" +
                                    (test.param.cut == Cut::answerLost ? "stored" : "not_stored");
                         });

}  // namespace
}  // namespace pos::unsettled_write_table
