// The register's own row, the stores it can join, the staff behind a code,
// its configured devices and the cash payment method.
#include <gtest/gtest.h>

#include "domain/core/database_error.h"
#include "domain/core/missing_register_id_error.h"
#include "domain/core/record_errors.h"
#include "domain/core/state_error.h"
#include "generated/s.h"
#include "infrastructure/impl_repositories/local_payment_method_repository_impl.h"
#include "infrastructure/impl_repositories/local_peripheral_repository_impl.h"
#include "infrastructure/impl_repositories/local_pos_repository_impl.h"
#include "infrastructure/impl_repositories/local_store_info_repository_impl.h"
#include "infrastructure/impl_repositories/local_user_repository_impl.h"
#include "platform/service_registry.h"
#include "store_database.h"
#include "support/message_state.h"
#include "support/nested_cause.h"

namespace pos {
namespace {

// The tests write through the repository and look at the raw table row where the repository's own
// read could hide what was stored.
class RegisterRepositoryTest : public ::testing::Test {
protected:
    // Leaves the id empty, because the database hands it out on insert. The user, the exchange
    // money and the opening date are left unset as well.
    PosDto newRegister(const std::string& deviceId, int64_t storeId) {
        PosDto pos;
        pos.nameRM = "レジ1";
        pos.deviceIdRM = deviceId;
        pos.productIdRM = "product";
        pos.storeIdRM = storeId;
        return pos;
    }

    // Reads the columns straight from the table. The opening date is formatted by the database, so
    // it compares as plain text, and the id needs the uuid cast because it is bound as text. A
    // missing register makes at(0) throw.
    Json row(const std::string& id) {
        Statement s;
        s.text =
            "SELECT name, user_id, device_id, store_id, is_configured, exchange_money, "
            "to_char(store_opening_date, 'YYYY-MM-DD HH24:MI:SS') AS store_opening_date FROM pos WHERE id = " +
            s.bind(id) + "::uuid";
        return store.registry.get<PostgresAccess>().query(s).at(0);
    }

    // The repository below takes its registry from this member, so the order of the two
    // declarations matters.
    test::StoreDatabase store;
    LocalPosRepositoryImpl registers{store.registry};
};

TEST_F(RegisterRepositoryTest, ARegisterIsFoundByItsDeviceIdOnceInserted) {
    // An unknown device is an empty answer and no error, unlike getById, which throws for an
    // unknown id.
    EXPECT_EQ(registers.getByDeviceId("machine-1"), std::nullopt);
    const auto stored = registers.insertPos(newRegister("machine-1", 7));
    EXPECT_EQ(stored.idRM.size(), 36u);  // the uuid the database gave it
    EXPECT_EQ(registers.getByDeviceId("machine-1")->idRM, stored.idRM);
    EXPECT_EQ(registers.getById(stored.idRM).deviceIdRM, "machine-1");
    registers.insertPos(newRegister("machine-2", 7));
    registers.insertPos(newRegister("machine-3", 8));
    // getAll filters by store: two registers were put into store 7 and one into store 8, and an
    // unused store gives an empty list.
    EXPECT_EQ(registers.getAll(7).size(), 2u);
    EXPECT_TRUE(registers.getAll(9).empty());
}

TEST_F(RegisterRepositoryTest, MissingOrUnreadableRegisterIsNotFoundPosById) {
    // The first id is a well-formed uuid without a row. The other two cannot be read as a uuid, so
    // the database rejects the statement itself. The caller sees NotFoundPosById in all three
    // cases.
    for (const std::string id : {"00000000-0000-0000-0000-000000000000", "not a uuid", ""}) {
        SCOPED_TRACE(id);
        EXPECT_THROW(registers.getById(id), NotFoundPosById);
    }
    // A read that failed keeps the database's failure inside.
    EXPECT_TRUE(
        test::holds<DatabaseError>(test::nestedCauseOf<NotFoundPosById>([&] { registers.getById("not a uuid"); })));
}

TEST_F(RegisterRepositoryTest, AnInsertThatMeetsAConflictIsNoElement) {
    // The tables set up for the test allow a repeated device id, so the conflict has to be made
    // here before the inserts.
    store.exec("CREATE UNIQUE INDEX pos_device_unique ON pos (device_id)");
    registers.insertPos(newRegister("machine-1", 7));
    try {
        // The conflicting insert gives back no row, and the repository turns that into a
        // StateError instead of answering a register without an id.
        registers.insertPos(newRegister("machine-1", 7));
        FAIL() << "a conflicting insert answered a register";
    } catch (const StateError& e) {
        EXPECT_STREQ(e.what(), "No element");
    }
}

TEST_F(RegisterRepositoryTest, UpdateWritesOnlyTheGivenValuesAndMarksTheRegisterConfigured) {
    const auto id = registers.insertPos(newRegister("machine-1", 7)).idRM;
    // Only the user is given. The name and the store must survive, and the unset money and date
    // must stay null, so a missing value means 'leave alone' and not 'write null'.
    registers.update(id, PosUpdate{.userId = 42});
    auto r = row(id);
    // The update did not mention this flag; writing to the register sets it by itself.
    EXPECT_EQ(r["is_configured"], true);
    EXPECT_EQ(r["user_id"], 42);
    EXPECT_EQ(r["name"], "レジ1");
    EXPECT_EQ(r["store_id"], 7);
    EXPECT_TRUE(r["exchange_money"].is_null());
    EXPECT_TRUE(r["store_opening_date"].is_null());

    // The date is passed as yyyy/MM/dd and stored as midnight of that day. The user from the first
    // update is not given again and must still be 42.
    registers.update(
        id, PosUpdate{.exchangeMoney = 30000, .name = "レジ2", .storeId = 8, .storeOpeningDate = "2024/04/01"});
    r = row(id);
    EXPECT_EQ(r["exchange_money"], 30000);
    EXPECT_EQ(r["name"], "レジ2");
    EXPECT_EQ(r["store_id"], 8);
    EXPECT_EQ(r["user_id"], 42);
    EXPECT_EQ(r["store_opening_date"], "2024-04-01 00:00:00");
}

TEST_F(RegisterRepositoryTest, AMalformedOpeningDateWritesNothing) {
    const auto id = registers.insertPos(newRegister("machine-1", 7)).idRM;
    // Covers other separators and orders, missing zero padding, days and months that do not exist,
    // trailing text, an empty text and full-width digits. 2023/02/29 fails because 2023 is no leap
    // year.
    for (const std::string text : {"01/04/2024", "2024-04-01", "2024/4/1", "2024/02/30", "2023/02/29", "2024/13/01",
                                   "2024/04/01 10:00", "", "２０２４/04/01"}) {
        SCOPED_TRACE(text);
        // A good user id goes along with the bad date. The checks after the loop find user_id
        // still null, so the date is checked before anything is written, and no half of an update
        // gets through.
        EXPECT_THROW(registers.update(id, PosUpdate{.storeOpeningDate = text, .userId = 42}), RecordFormatError);
    }
    const auto r = row(id);
    EXPECT_TRUE(r["user_id"].is_null());
    EXPECT_EQ(r["is_configured"], false);
    // The counterpart to 2023/02/29 above: 2024 is a leap year, so the same day is accepted.
    registers.update(id, PosUpdate{.storeOpeningDate = "2024/02/29"});
    EXPECT_EQ(row(id)["store_opening_date"], "2024-02-29 00:00:00");
}

TEST_F(RegisterRepositoryTest, CleanClearsTheDayAndKeepsTheSetup) {
    const auto id = registers.insertPos(newRegister("machine-1", 7)).idRM;
    // Fills all three values that clean has to empty; otherwise the null checks would hold without
    // it doing anything.
    registers.update(id, PosUpdate{.exchangeMoney = 30000, .storeOpeningDate = "2024/04/01", .userId = 42});
    registers.clean(id);
    const auto r = row(id);
    EXPECT_TRUE(r["user_id"].is_null());
    EXPECT_TRUE(r["exchange_money"].is_null());
    EXPECT_TRUE(r["store_opening_date"].is_null());
    EXPECT_EQ(r["name"], "レジ1");
    EXPECT_EQ(r["store_id"], 7);
    EXPECT_EQ(r["device_id"], "machine-1");
    // Cleaning ends the day but not the setup, so the register still counts as configured.
    EXPECT_EQ(r["is_configured"], true);
}

class StoreRepositoryTest : public ::testing::Test {
protected:
    // Each of stores 1 to 4 tests a different way for 'ab' to match or miss: in the code, in the
    // name, in the name in upper case, and in the kana name. The 21 generated stores all match by
    // name and push the result past one page.
    void SetUp() override {
        // The stores data source is the one the schema start-up registered.
        store.exec(
            "INSERT INTO stores (id, store_code, name, name_kana) VALUES "
            "  (1, 'XAB1', '本店', 'ホンテン'), (2, 'S002', 'cab house', NULL), (3, 'S003', 'CAB HOUSE', NULL),"
            "  (4, 'S004', '駅前店', 'エキマエab');"
            "INSERT INTO stores (id, store_code, name) SELECT 100 + n, 'T' || n, 'ab store ' || n "
            "FROM generate_series(1, 21) n;");
    }

    test::StoreDatabase store;
    LocalStoreInfoRepositoryImpl stores{store.registry};
};

TEST_F(StoreRepositoryTest, KeywordMatchesTheUpperCasedCodeOrTheNameAsTyped) {
    std::set<int64_t> ids;
    // 24 stores match: 21 generated ones and stores 1, 2 and 4. The first page holds 20, so offset
    // 20 leaves 4.
    for (int offset : {0, 20}) {
        const auto page = stores.getByKeyword("ab", offset);
        EXPECT_EQ(page.size(), offset == 0 ? 20u : 4u);
        for (const auto& s : page) ids.insert(s.id());
    }
    // Store 3's name holds AB only in upper case.
    EXPECT_EQ(ids.size(), 24u);
    // Store 1 matches only through its code XAB1, found with the keyword as AB. Store 2 matches by
    // its name, and store 4 by 'ab' at the end of its kana name.
    EXPECT_TRUE(ids.count(1) && ids.count(2) && ids.count(4));
    EXPECT_FALSE(ids.count(3));
    EXPECT_TRUE(stores.getByKeyword("zz", 0).empty());
}

TEST_F(StoreRepositoryTest, StoresByIdAndByPage) {
    EXPECT_EQ(stores.getById(2)->nameRM, "cab house");
    // Two lookups for one id with different answers for a missing store: getById gives an empty
    // optional, while getCurrentById throws.
    EXPECT_EQ(stores.getById(99), std::nullopt);
    EXPECT_EQ(stores.getCurrentById(1).storeCodeRM, "XAB1");
    try {
        stores.getCurrentById(99);
        FAIL() << "a missing store answered";
    } catch (const StateError& e) {
        EXPECT_STREQ(e.what(), "No element");
    }
    // With no id to go by, this still answers a store record, one without an id, so callers have
    // to check idRM.
    EXPECT_EQ(stores.getCurrent().idRM, std::nullopt);
    // Of the 25 stores, 20 come back although 5 were asked for, so the page size is fixed. The
    // first argument is an offset in rows, not a page number: 20 leaves 5.
    EXPECT_EQ(stores.getPage(0, 5).size(), 20u);
    EXPECT_EQ(stores.getPage(20, 20).size(), 5u);
}

class UserRepositoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The users' own role_type holds 'own column' so that a read which ignored the role join
        // would be noticed. User 1 has one role, user 2 none and user 3 two.
        store.exec(
            "INSERT INTO up_users (id, username, name, user_code, role_type) VALUES "
            "  (1, 'tanaka', '田中', '100000000000001', 'own column'),"
            "  (2, 'sato', '佐藤', '100000000000002', 'own column'),"
            "  (3, 'ito', '伊藤', '100000000000003', NULL);"
            "INSERT INTO up_roles (id, type) VALUES (1, 'cashier'), (2, 'manager');"
            "INSERT INTO up_users_role_links (user_id, role_id) VALUES (1, 1), (3, 1), (3, 2);");
    }
    // S::load is a static call that does not end with the fixture, so the message state is put
    // back after each test and no language leaks into the next one.
    void TearDown() override { test::MessageState::reset(); }

    test::StoreDatabase store;
    LocalUserRepositoryImpl users{store.registry};
};

TEST_F(UserRepositoryTest, StaffMemberCarriesTheRoleOfTheJoin) {
    S::load(Locale{"en", {}, {}});
    EXPECT_EQ(users.getUserCode("100000000000001").roleTypeRM, "cashier");
    EXPECT_EQ(users.getUserByBarcode("100000000000001").nameRM, "田中");
    // No role link: the join's null replaces the user's own column.
    EXPECT_EQ(users.getById(2)->roleTypeRM, std::nullopt);
    // User 3's two links are inserted without ids, so this check accepts either role. The next
    // test gives the links ids and pins the choice.
    const auto twoRoles = users.getUserCode("100000000000003").roleTypeRM.value_or("?");
    EXPECT_TRUE(twoRoles == "cashier" || twoRoles == "manager") << twoRoles;
    EXPECT_EQ(users.getById(99), std::nullopt);
}

TEST_F(UserRepositoryTest, StaffMemberWithTwoRolesCarriesTheFirstRoleGivenEveryTime) {
    // The link with the lower id is stored last, so it is not the first row on disk.
    store.exec(
        "INSERT INTO up_users (id, username, name, user_code) VALUES (4, 'kato', '加藤', '100000000000004');"
        "INSERT INTO up_users_role_links (id, user_id, role_id) VALUES (31, 4, 2), (30, 4, 1);");
    EXPECT_EQ(users.getUserCode("100000000000004").roleTypeRM, "cashier");
    // The lookup by id must pick the same role as the lookup by code: link 30 leads to cashier,
    // link 31 to manager.
    EXPECT_EQ(users.getById(4)->roleTypeRM, "cashier");
}

TEST_F(UserRepositoryTest, UnknownStaffCodesCarryTheCurrentLanguagesText) {
    struct Case {
        const char* locale;
        const char* code;
        const char* barcode;
    };
    for (const auto& c : {Case{"en", "Employee code does not exist", "Barcode does not exist"},
                          Case{"ja", "販売員コードが間違っています", "バーコードが存在していません"}}) {
        SCOPED_TRACE(c.locale);
        // Loaded inside the loop, before the lookups, because the text in the exception is the one
        // of the language current at that time.
        S::load(Locale{c.locale, {}, {}});
        try {
            users.getUserCode("999999999999999");
            // ADD_FAILURE and not FAIL: it records the failure and goes on, so the barcode and the
            // other language are still checked.
            ADD_FAILURE() << "an unknown staff code was found";
        } catch (const UserNotFoundAuthenticationException& e) {
            EXPECT_EQ(e.message, c.code);
        }
        try {
            users.getUserByBarcode("999999999999999");
            ADD_FAILURE() << "an unknown staff card was found";
        } catch (const NotFoundUserByBarCodeException& e) {
            EXPECT_EQ(e.message, c.barcode);
        }
    }
}

class PeripheralRepositoryTest : public ::testing::Test {
protected:
    // A printer is known by its printer id alone and has no vendor or product id.
    static PeripheralDto printer(const std::string& id) {
        PeripheralDto p;
        p.nameRM = "Printer " + id;
        p.printerIdRM = id;
        return p;
    }
    // A USB device is known by its vendor and product ids. The serial number is stored too, but
    // the match tests below show that it does not decide.
    static PeripheralDto usb(int64_t vendor, int64_t product, const std::string& serial) {
        PeripheralDto p;
        p.nameRM = "Scanner";
        p.vendorIdRM = vendor;
        p.productIdRM = product;
        p.serialNumberRM = serial;
        return p;
    }
    // Takes the printer id, else the serial number, as a device's label. As a set it drops order
    // and repeats, so it shows which devices came back but not how often.
    static std::set<std::string> names(const std::vector<PeripheralDto>& list) {
        std::set<std::string> out;
        for (const auto& p : list) out.insert(p.printerIdRM.value_or(p.serialNumberRM.value_or("?")));
        return out;
    }

    test::StoreDatabase store;
    LocalPeripheralRepositoryImpl peripherals{store.registry};
    // Register ids are uuids in the database, so they have to be well formed even though no pos
    // row exists for them.
    const std::string posA = "11111111-1111-1111-1111-111111111111";
    const std::string posB = "22222222-2222-2222-2222-222222222222";
};

TEST_F(PeripheralRepositoryTest, AKnownPrinterIsLinkedAgainWithoutASecondRow) {
    store.exec("INSERT INTO peripheral (id, name, printer_id) VALUES (5, 'Receipt printer', 'RP-01')");
    // The printer is already stored as row 5 under another name. It must be found by its printer
    // id and reused, while the scanner gets a new row.
    const auto linked = peripherals.setDeviceLinkToPos({printer("RP-01"), usb(1208, 514, "SN1")}, posA);
    EXPECT_EQ(store.rows("SELECT count(*) AS n FROM peripheral WHERE printer_id = 'RP-01'")[0]["n"], 1);
    ASSERT_EQ(linked.size(), 2u);
    // The ids come back in the order of the devices passed, so the printer's existing id 5 is
    // first.
    EXPECT_EQ(linked[0], 5);
    const auto links = peripherals.getPosPeripheralLinkByPosId(posA);
    ASSERT_EQ(links.size(), 2u);
    for (const auto& link : links) {
        EXPECT_EQ(link.posIdRM, posA);
        // Row 5 is the printer, whose link carries -1 in place of the vendor id it does not have.
        // The other link is the scanner, with its two USB ids.
        if (link.peripheralIdRM == 5) {
            EXPECT_EQ(link.printerIdRM, "RP-01");
            EXPECT_EQ(link.vendorIdRM, -1);
        } else {
            EXPECT_EQ(link.vendorIdRM, 1208);
            EXPECT_EQ(link.productIdRM, 514);
        }
    }
    EXPECT_EQ(names(peripherals.getByPosId(posA)), (std::set<std::string>{"RP-01", "SN1"}));
    EXPECT_TRUE(peripherals.getByPosId(posB).empty());
    // An empty list is an error for the caller and not a way to unlink; links are removed with
    // deletePosPeripheralLink.
    EXPECT_THROW(peripherals.setDeviceLinkToPos({}, posA), StateError);
}

TEST_F(PeripheralRepositoryTest, MatchDevicesAnswersTheLinkedDevicesAttachedNow) {
    // Two registers with different printers, so that an attached device which is linked elsewhere
    // can be told from one that is linked here.
    peripherals.setDeviceLinkToPos({printer("RP-01"), usb(1208, 514, "SN1")}, posA);
    peripherals.setDeviceLinkToPos({printer("RP-02")}, posB);
    struct Case {
        const char* name;
        // What is plugged in at the moment, in any order. The answer is the part of it that is
        // linked to posA. For the scanner it carries the stored serial SN1 even when the attached
        // one reports another.
        std::vector<PeripheralDto> attached;
        std::set<std::string> matched;
    };
    const std::vector<Case> cases = {
        {"nothing attached", {}, {}},
        {"the linked printer", {printer("RP-01")}, {"RP-01"}},
        {"the linked scanner, by vendor and product", {usb(1208, 514, "other serial")}, {"SN1"}},
        {"another register's printer", {printer("RP-02")}, {}},
        {"unknown devices", {printer("RP-09"), usb(1, 2, "x")}, {}},
        {"both", {usb(1208, 514, "SN1"), printer("RP-01"), printer("RP-02")}, {"RP-01", "SN1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(names(peripherals.getMatchDevices(c.attached, posA)), c.matched);
    }
}

// Both registers link to the same printer, so there is one peripheral row and two links. Deleting
// the links of posA must leave both the shared row and the link of posB in place.
TEST_F(PeripheralRepositoryTest, DeletingLinksTouchesOnlyThatRegister) {
    peripherals.setDeviceLinkToPos({printer("RP-01")}, posA);
    peripherals.setDeviceLinkToPos({printer("RP-01")}, posB);
    peripherals.deletePosPeripheralLink(posA);
    EXPECT_TRUE(peripherals.getPosPeripheralLinkByPosId(posA).empty());
    EXPECT_EQ(peripherals.getPosPeripheralLinkByPosId(posB).size(), 1u);
    EXPECT_EQ(store.rows("SELECT count(*) AS n FROM peripheral")[0]["n"], 1);
}

TEST_F(PeripheralRepositoryTest, AnEmptyRegisterIdStoresNothingAndHasNoDevices) {
    peripherals.setDeviceLinkToPos({printer("RP-01")}, posA);
    // The id is checked before any device is stored. The counts below still show the single
    // printer and link from posA; a later check would have left RP-02 and the scanner behind
    // without a register.
    EXPECT_THROW(peripherals.setDeviceLinkToPos({printer("RP-02"), usb(1208, 514, "SN1")}, ""), MissingRegisterIdError);
    EXPECT_EQ(store.rows("SELECT count(*) AS n FROM peripheral")[0]["n"], 1) << "no device stored";
    EXPECT_EQ(store.rows("SELECT count(*) AS n FROM pos_peripheral_link")[0]["n"], 1) << "no link stored";

    EXPECT_TRUE(peripherals.getPosPeripheralLinkByPosId("").empty());
    EXPECT_TRUE(peripherals.getByPosId("").empty());
    EXPECT_TRUE(peripherals.getMatchDevices({printer("RP-01")}, "").empty());
    // An empty id is accepted here without an error and removes nothing, as the link of posA right
    // below shows.
    EXPECT_NO_THROW(peripherals.deletePosPeripheralLink(""));
    EXPECT_EQ(peripherals.getPosPeripheralLinkByPosId(posA).size(), 1u);
}

TEST_F(PeripheralRepositoryTest, EveryTickedDeviceIsLinkedWhenMakersOrSerialsRepeat) {
    // The table keeps makers and serials unique; devices are known by their ids.
    auto device = [](const std::string& name, int64_t product, const std::string& maker, const std::string& serial) {
        // All four devices share a vendor id and differ in the product id, so that pair alone has
        // to keep them apart.
        PeripheralDto p = usb(0x0A12, product, serial);
        p.nameRM = name;
        p.manufacturerRM = maker;
        return p;
    };
    const auto scanner = device("Scanner", 1, "Acme", "S-1");
    const auto display = device("Display", 2, "Acme", "S-2");
    // An empty serial, which the drawer has as well. The table's unique serials must not let the
    // second of the two push the first aside or fail.
    const auto keyboard = device("Keyboard", 3, "Other", "");
    const auto drawer = device("Drawer", 4, "Third", "");
    struct Case {
        const char* name;
        std::vector<PeripheralDto> earlier;  // linked to the other register first
        std::vector<PeripheralDto> ticked;
    };
    const std::vector<Case> cases = {
        {"a scanner and a display of one maker", {}, {scanner, display}},
        {"two devices without a serial", {}, {keyboard, drawer}},
        {"the maker's scanner already stored for another register", {scanner}, {display, scanner}},
        {"all of them and a printer", {}, {scanner, display, keyboard, drawer, printer("RP-01")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives each case empty tables and ids that start at 1 again, so rows of the case before
        // cannot be mistaken for its own.
        store.exec("TRUNCATE peripheral, pos_peripheral_link RESTART IDENTITY");
        // Skipped for an empty list, which setDeviceLinkToPos answers with a StateError.
        if (!c.earlier.empty()) peripherals.setDeviceLinkToPos(c.earlier, posB);

        // One id for each device: none may be dropped because its maker or serial is already
        // taken.
        EXPECT_EQ(peripherals.setDeviceLinkToPos(c.ticked, posA).size(), c.ticked.size());
        std::set<std::string> ticked;
        for (const auto& p : c.ticked) ticked.insert(p.nameRM.value_or(""));
        std::set<std::string> linked;
        for (const auto& p : peripherals.getByPosId(posA)) linked.insert(p.nameRM.value_or(""));
        // Compared by name, since makers and serials are the very values that repeat and may be
        // missing from a stored row.
        EXPECT_EQ(linked, ticked);
        std::set<std::string> matched;
        for (const auto& p : peripherals.getMatchDevices(c.ticked, posA)) matched.insert(p.nameRM.value_or(""));
        EXPECT_EQ(matched, ticked) << "the morning check finds each of them";

        // Linked again, each device keeps its one row.
        peripherals.deletePosPeripheralLink(posA);
        peripherals.setDeviceLinkToPos(c.ticked, posA);
        // Counts distinct peripherals among the links of posA after they were deleted and made
        // anew; a device stored a second time would raise the total of the next check.
        EXPECT_EQ(store.rows("SELECT count(DISTINCT peripheral_id) AS n FROM pos_peripheral_link WHERE pos_id = '" +
                             posA + "'")[0]["n"],
                  static_cast<int64_t>(c.ticked.size()));
        // Holds for the case with an earlier device too: that scanner is among the ticked ones, so
        // display and scanner still make two rows.
        EXPECT_EQ(store.rows("SELECT count(*) AS n FROM peripheral")[0]["n"], static_cast<int64_t>(ticked.size()));
    }
    // The first of a maker keeps its maker; the next keeps its name and ids.
    const auto rows = store.rows(
        "SELECT name, manufacturer FROM peripheral WHERE name IN ('Scanner', 'Display')"
        " ORDER BY id");
    // These are the rows of the last case, as each case starts by emptying the tables. The scanner
    // was stored first and keeps 'Acme'; the display came second and has null, because the maker
    // was already taken.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]["manufacturer"], "Acme");
    EXPECT_TRUE(rows[1]["manufacturer"].is_null());
}

TEST(PaymentMethodRepository, CashIsMethodOneAndAMissingMethodIsNoElement) {
    test::StoreDatabase store;
    LocalPaymentMethodRepositoryImpl methods(store.registry);
    // Runs before the insert on purpose: with an empty table there is no method 1, and the answer
    // is an error rather than an empty record.
    EXPECT_THROW(methods.getCashMethod(), StateError);
    // Two methods, so that the cash lookup has to choose row 1 and not just take whatever is
    // there.
    store.exec("INSERT INTO payment_method (id, type, name) VALUES (1, 'cash', '現金'), (2, 'card', 'カード')");
    EXPECT_EQ(methods.getCashMethod().nameRM, "現金");
    EXPECT_EQ(methods.getById(2).typeRM, "card");
    try {
        methods.getById(3);
        FAIL() << "a missing payment method answered";
    } catch (const StateError& e) {
        EXPECT_STREQ(e.what(), "No element");
    }
}

}  // namespace
}  // namespace pos
