/*
 * Runs the register setup page against a test database with a scripted USB listing, from the first
 * look at the devices to the stored row. open() builds the page with a store search that counts
 * its reads, chooseStore() picks a store through the real picker and waits for its number, and
 * ticking a device then enables the confirm button. A save ends either in a navigation, recorded
 * in navigationSeen, or in a notice with the page still open. registerRow() and linkedProducts()
 * then show what was committed, which must be the whole setup or nothing.
 */
#include "presentation/pages/config_store_info/config_store_info_page.h"

#include <atomic>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include "design_system_widgets/buttons/custom_button.h"
#include "design_system_widgets/dialogs/app_dialog_loading.h"
#include "design_system_widgets/dialogs/base_dialog.h"
#include "design_system_widgets/dialogs/confirm_dialog.h"
#include "design_system_widgets/text_fields/app_text_form_field.h"
#include "presentation/pages/config_store_info/list_devices.h"
#include "presentation/pages/shell_ui_fixture.h"
#include "support/breakable_links.h"
#include "support/recording_sleeper.h"

namespace pos {
namespace {

// Builds a device as the USB listing reports it. The serial number comes from the product id, so
// product 5 gets "SN5" and two devices of one maker still differ.
USBDeviceInfo device(uint16_t vendor, uint16_t product, std::string maker, std::string name) {
    return USBDeviceInfo{.vendorId = vendor,
                         .productId = product,
                         .serialNumber = "SN" + std::to_string(product),
                         .manufacturerString = std::move(maker),
                         .productString = std::move(name)};
}

// Setup mode over a store's database: a register row not configured yet,
// stores 2 to 46 of one name, a scanner and a drawer attached.
class ConfigStoreInfoPageTest : public test::ShellUiTest {
protected:
    void SetUp() override {
        ShellUiTest::SetUp();
        // The rows share one name and one kana name, so sorting by name alone cannot tell them
        // apart, which the paging test needs. Their codes run from S002 to S046.
        exec(
            "INSERT INTO stores (id, store_code, name, name_kana, full_address, city)"
            " SELECT i, 'S' || lpad(i::text, 3, '0'), '同じ店', 'オナジミセ', '1-' || i, '渋谷区'"
            " FROM generate_series(2, 46) AS i");
        registers().createIfNotExist();
        // The second device has an empty product name, so the list has to fall back on its maker.
        usb->answer({{device(0x0A12, 1, "Maker", "Scanner"), device(0x0B34, 2, "Drawer Maker", "")}});
        // Made before the setup service, which keeps these links. The service is put into the
        // scope before open() hands the settings to the page, so the page saves through links that
        // a test can make fail.
        links = std::make_shared<test::BreakableLinks>(registry);
        // The setup's saves over links the test can break.
        scope.settings.setup = std::make_shared<RegisterSetupService>(
            registry.getShared<PosService>(),
            std::make_shared<PeripheralService>(links, printServer, usb, std::make_shared<RecordingSleeper>()),
            registry.getShared<TransactionRunner>());
    }

    ConfigStoreInfoPage* open() {
        // The search below holds its own copy of this, apart from the scope.
        auto stores = scope.settings.stores;
        page = new ConfigStoreInfoPage(
            scope.settings,
            [stores, this](const std::string& term, int number) {
                // Counts reads and keeps the last term, so a test can tell how many searches
                // reached the stores and with which text.
                ++storeReads;
                lastTerm = term;
                return stores->getPage(term, number);
            },
            stage.window());
        page->setGeometry(stage.window()->rect());
        stage.show();
        // Waits for the device list alone. The store list is read through the picker later, so
        // storeReads is still 0 here.
        EXPECT_TRUE(waitFor([this] { return page->devices()->display() == ListDevices::Display::list; }));
        return page;
    }

    // The popup belongs to the field and exists while the picker is open, so the pointer must not
    // be kept once it has closed.
    ListSearchResult* openPicker() {
        page->storeField()->openPicker();
        ListSearchResult* popup = page->storeField()->popup();
        EXPECT_NE(popup, nullptr);
        return popup;
    }

    // Picks store `id` from the picker's first page.
    void chooseStore(int64_t id) {
        // The search covers the rows loaded first, 20 at most, so it suits stores with low ids. A
        // failed ASSERT or the FAIL at the end leaves this helper but not the calling test.
        ListSearchResult* popup = openPicker();
        ASSERT_TRUE(waitFor([&] { return popup->list()->rowCount() > 0; }));
        const auto& stores = popup->list()->items();
        for (std::size_t i = 0; i < stores.size(); ++i) {
            if (stores[i].id() != id) continue;
            // The position in items() is also the row's index in the list, so the match found
            // above names the row to click.
            QTest::mouseClick(popup->list()->rowAt(static_cast<int>(i)), Qt::LeftButton);
            // The store's number is looked up after the click and arrives later; without this wait
            // a test could read the field too early.
            ASSERT_TRUE(waitFor([this] { return page->cubit().state().posNo.has_value(); }));
            return;
        }
        FAIL() << "store " << id << " is not on the first page";
    }

    // The window with the popup drawn where it stands over it.
    void savePopupPng(QWidget* popup, const QString& name) {
        QCoreApplication::processEvents();
        QPixmap picture = stage.window()->grab();
        QPainter painter(&picture);
        // The popup is grabbed separately and painted over the window's picture. Its place goes
        // through screen coordinates, which works even when the popup is a window of its own.
        painter.drawPixmap(stage.window()->mapFromGlobal(popup->mapToGlobal(QPoint(0, 0))), popup->grab());
        // The painter has to let go of the picture before it is saved.
        painter.end();
        EXPECT_TRUE(picture.save(test::pngFolder() + QStringLiteral("/") + name + QStringLiteral(".png")));
    }

    CustomButton* confirmButton() const { return page->buttons()->confirmButton(); }

    Json registerRow() {
        // Names the columns a setup writes, for this register alone; other registers a test
        // inserts, such as 'm-b', do not show up. at(0) needs the row that SetUp created.
        return committed("SELECT name, store_id, is_configured FROM pos WHERE device_id = 'machine-a'").at(0);
    }
    std::vector<std::string> linkedProducts() {
        std::vector<std::string> products;
        // Ordered by id, so the tests can compare whole lists. The products come as text: the
        // device with product id 1 appears as "1".
        for (const auto& row : committed("SELECT product_id::text AS p FROM pos_peripheral_link ORDER BY id")) {
            products.push_back(row["p"].get<std::string>());
        }
        return products;
    }

    std::shared_ptr<test::BreakableLinks> links;
    // A plain pointer, owned by the window. After a test deletes the page, open() has to set it
    // again before another helper is used.
    ConfigStoreInfoPage* page = nullptr;
    // Atomic because the search may run on a thread other than the test's.
    std::atomic<int> storeReads{0};
    std::string lastTerm;
};

TEST_F(ConfigStoreInfoPageTest, ASetupStoresTheStoreItsNumberAndTheDevicesAndLeavesSetupMode) {
    // Another register already holds 001 at store 3, so the page has to offer 002.
    exec("INSERT INTO pos (name, device_id, product_id, store_id, is_configured) VALUES ('001', 'm-b', 'p', 3, true)");
    open();
    const auto rows = page->devices()->rows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]->title(), QStringLiteral("Scanner"));
    EXPECT_EQ(rows[1]->title(), QStringLiteral("Drawer Maker")) << "the maker when the device has no name";
    // The button needs a store with its number and at least one ticked device; the checks below
    // add them one after the other.
    EXPECT_FALSE(confirmButton()->isEnabled());

    chooseStore(3);
    EXPECT_EQ(page->storeField()->text(), QStringLiteral("オナジミセ"));
    EXPECT_EQ(page->posNoField()->text(), QStringLiteral("002")) << "the next number of that store";
    EXPECT_FALSE(confirmButton()->isEnabled()) << "no device ticked yet";
    rows[0]->toggle();
    EXPECT_TRUE(confirmButton()->isEnabled());
    test::savePng(stage.window(), QStringLiteral("config_store_info_page"));

    confirmButton()->click();
    // The state is loading as soon as click() returns, which is what the second press below runs
    // into.
    EXPECT_EQ(page->cubit().state().variant, ConfigStoreInfoState::Variant::loading);
    confirmButton()->click();  // a second press stores nothing more
    ASSERT_TRUE(waitFor([this] { return !navigationSeen.empty(); }));
    EXPECT_EQ(navigationSeen.back(), AuthNavigationState::unAuthorized);
    EXPECT_FALSE(AppDialogLoading::isShown());
    auto* notice = openDialog<ConfirmDialog>();
    ASSERT_NE(notice, nullptr) << "the success notice shows over the login menu";
    test::saveOverPng(stage.window(), notice, QStringLiteral("config_store_info_saved"));

    const Json row = registerRow();
    EXPECT_EQ(row["name"], "002");
    EXPECT_EQ(row["store_id"], 3);
    EXPECT_EQ(row["is_configured"], true);
    // Product 1 alone: the drawer was listed but not ticked, so it is not linked.
    EXPECT_EQ(linkedProducts(), (std::vector<std::string>{"1"}));
}

// Reached by Reset, the page offers "Return", which leaves for the login menu
// and keeps the setup the register had; a register with no setup yet (the
// first start) has no page before this one.
TEST_F(ConfigStoreInfoPageTest, AfterAResetReturnLeavesAndStoresNothing) {
    open();
    settleUi();
    ASSERT_NE(page->buttons()->returnButton(), nullptr);
    EXPECT_FALSE(page->buttons()->returnButton()->isVisible()) << "no setup to go back to";
    // The first page goes before open() makes another, so the window never holds two.
    delete page;

    // As a Reset finds it: the register had a setup.
    exec("UPDATE pos SET name = '005', store_id = 2, is_configured = true WHERE device_id = 'machine-a'");
    // The row was changed by SQL, past the services. RegisterRows has to drop what it holds, or
    // the next page would still see a register without a setup.
    registry.get<RegisterRows>().forget();
    open();
    // Qt keeps a child hidden when it is added to a parent that is already visible, until show()
    // is called on it.
    page->show();  // made after the window was shown
    ASSERT_TRUE(waitFor([this] { return page->buttons()->returnButton()->isVisible(); }));
    // A store and a device are chosen so that there is unsaved input for Return to throw away;
    // without it the checks below would prove little.
    chooseStore(3);
    page->devices()->rows()[0]->toggle();
    test::savePng(stage.window(), QStringLiteral("config_store_info_after_reset"));
    page->buttons()->returnButton()->click();
    ASSERT_TRUE(waitFor([this] { return !navigationSeen.empty(); }));
    EXPECT_EQ(navigationSeen.back(), AuthNavigationState::unAuthorized);
    settleUi();
    const Json row = registerRow();
    EXPECT_EQ(row["name"], "005");
    EXPECT_EQ(row["store_id"], 2);
    EXPECT_EQ(row["is_configured"], true);
    EXPECT_TRUE(linkedProducts().empty());
    EXPECT_EQ(openDialog<ConfirmDialog>(), nullptr) << "no saved notice";
}

// The second tap of a double tap can come after a quick save has ended, while
// the page waits to go: it stores the setup no second time.
TEST_F(ConfigStoreInfoPageTest, ASecondTapAfterTheSaveEndedStoresNothingMore) {
    open();
    chooseStore(3);
    page->devices()->rows()[0]->toggle();
    ASSERT_TRUE(confirmButton()->isEnabled());
    // Counts how often the state turns to loading, which happens once for each save. The counter
    // is declared before the subscription, so it outlives the listener that writes to it.
    int saves = 0;
    const Subscription counted = page->cubit().listen([&saves](const ConfigStoreInfoState& state) {
        if (state.variant == ConfigStoreInfoState::Variant::loading) ++saves;
    });
    confirmButton()->click();
    // Ends in the gap this test is about: the save is over, but the page has not left yet.
    ASSERT_TRUE(waitFor([this] { return page->cubit().state().variant != ConfigStoreInfoState::Variant::loading; }));
    ASSERT_TRUE(navigationSeen.empty()) << "the page still waits to go";
    confirmButton()->click();
    ASSERT_TRUE(waitFor([this] { return !navigationSeen.empty(); }));
    // Gives a wrongly started second save time to show itself before the counter and the links are
    // read.
    settleUi();
    EXPECT_EQ(saves, 1) << "the setup was stored twice";
    EXPECT_EQ(linkedProducts(), (std::vector<std::string>{"1"}));
}

TEST_F(ConfigStoreInfoPageTest, AScannerAndADisplayOfOneMakerAreBothLinked) {
    // The two devices share vendor id 0x0A12 and maker and differ in their product ids, 1 and 5,
    // so links told apart by vendor alone would lose one. The answer is set before open(), which
    // lists the devices.
    usb->answer({{device(0x0A12, 1, "Acme", "Scanner"), device(0x0A12, 5, "Acme", "Display")}});
    open();
    chooseStore(3);
    for (auto* row : page->devices()->rows()) row->toggle();
    confirmButton()->click();
    ASSERT_TRUE(waitFor([this] { return !navigationSeen.empty(); }));
    EXPECT_EQ(navigationSeen.back(), AuthNavigationState::unAuthorized);
    EXPECT_NE(openDialog<ConfirmDialog>(), nullptr);
    EXPECT_EQ(linkedProducts(), (std::vector<std::string>{"1", "5"})) << "the page said it saved both";
}

TEST_F(ConfigStoreInfoPageTest, AFailedSaveShowsItsMessageAndLeavesThePageAsItWas) {
    struct Case {
        const char* what;
        std::function<void()> breakIt;
        std::string message;
        // The number the page offers once the save has failed.
        QString numberAfter;
    };
    // The cases run in this order on one page. A failed link write leaves the number at 001. In
    // the second case another register has taken 001 at store 2, so the page must move on to 002;
    // that row stays, which is why the last save of the test stores 002.
    const Case cases[] = {
        {"the links cannot be written", [this] { links->failInsert = true; }, S::current().err_com_007(),
         QStringLiteral("001")},
        {"another register took the number meanwhile",
         [this] {
             exec(
                 "INSERT INTO pos (name, device_id, product_id, store_id, is_configured)"
                 " VALUES ('001', 'm-b', 'p', 2, true)");
         },
         S::current().err_pos_no_taken(), QStringLiteral("002")},
    };
    open();
    // Ticks the drawer, product id 2, the one link expected at the end.
    page->devices()->rows()[1]->toggle();
    chooseStore(2);
    ASSERT_EQ(page->posNoField()->text(), QStringLiteral("001"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Runs once the page already shows a number, so the trouble arises between the look-up and
        // the save.
        c.breakIt();
        confirmButton()->click();
        ASSERT_TRUE(waitFor([] { return openDialog<BaseDialog>() != nullptr; }));
        auto* notice = openDialog<BaseDialog>();
        EXPECT_FALSE(AppDialogLoading::isShown()) << "the loading dialog is gone";
        EXPECT_EQ(page->cubit().state().variant, ConfigStoreInfoState::Variant::initial);
        // Waited for, because in the second case the page has to look up a new number after the
        // failure.
        EXPECT_TRUE(waitFor([&] { return page->posNoField()->text() == c.numberAfter; }));
        EXPECT_EQ(page->storeField()->text(), QStringLiteral("オナジミセ")) << "the inputs stay";
        EXPECT_EQ(page->cubit().state().selectedDevices.devices().size(), 1u);
        EXPECT_TRUE(confirmButton()->isEnabled()) << "the button works again";
        // The register's row and its links stand or fall together: a failed link insert must not
        // leave a configured register without devices.
        EXPECT_EQ(registerRow()["is_configured"], false) << "nothing was stored";
        EXPECT_TRUE(linkedProducts().empty());
        EXPECT_TRUE(navigationSeen.empty());
        bool shown = false;
        for (QLabel* label : notice->findChildren<QLabel*>())
            shown |= label->text() == QString::fromStdString(c.message);
        EXPECT_TRUE(shown) << c.message;
        if (std::string(c.what).find("links") != std::string::npos) {
            test::saveOverPng(stage.window(), notice, QStringLiteral("config_store_info_failed"));
        }
        // Ends this notice, so that openDialog() in the next round finds the new one and not this
        // one.
        notice->finish(std::nullopt);
        // Repairs the links, so the second case fails for its own reason and the last save can
        // succeed.
        links->failInsert = false;
    }
    // The inputs were not touched since the failures, so this save shows that the page can simply
    // be tried again.
    confirmButton()->click();
    ASSERT_TRUE(waitFor([this] { return !navigationSeen.empty(); }));
    EXPECT_EQ(registerRow()["name"], "002");
    EXPECT_EQ(linkedProducts(), (std::vector<std::string>{"2"}));
}

TEST_F(ConfigStoreInfoPageTest, ReScanEmptiesTheTicksButKeepsTheStoreAndTheNumber) {
    open();
    chooseStore(2);
    page->devices()->rows()[0]->toggle();
    ASSERT_TRUE(confirmButton()->isEnabled());
    page->buttons()->reScanButton()->click();
    // Checked without a wait: the click itself empties the ticks, before the new listing is in.
    EXPECT_TRUE(page->cubit().state().selectedDevices.empty());
    EXPECT_FALSE(confirmButton()->isEnabled());
    ASSERT_TRUE(waitFor([this] { return page->devices()->display() == ListDevices::Display::list; }));
    // One listing from open() and one from the button.
    EXPECT_EQ(usb->calls(), 2u) << "the devices are listed again";
    for (auto* row : page->devices()->rows()) EXPECT_FALSE(row->ticked());
    EXPECT_EQ(page->posNoField()->text(), QStringLiteral("001"));
    EXPECT_EQ(page->cubit().state().store->id(), 2);

    // Another store asks for its own number; the ticks stay.
    page->devices()->rows()[1]->toggle();
    chooseStore(4);
    EXPECT_EQ(page->cubit().state().store->id(), 4);
    EXPECT_TRUE(page->devices()->rows()[1]->ticked());
    EXPECT_EQ(page->cubit().state().selectedDevices.devices().size(), 1u);
}

TEST_F(ConfigStoreInfoPageTest, ASearchTypedFastRunsOnceAndScrollingEqualNamesRepeatsAndSkipsNothing) {
    open();
    ListSearchResult* popup = openPicker();
    // Small letters find the codes in capitals. Typed far faster than the
    // debounce: no key lets the loop turn.
    QTest::keyClicks(popup->list()->searchField()->editor(), QStringLiteral("s0"));
    // The first page is full at 20 rows, although far more stores match "s0".
    ASSERT_TRUE(waitFor([&] { return popup->list()->rowCount() == 20; }));
    // One read in all since the picker was opened: neither the empty term it starts with nor the
    // "s" on its own reached the stores.
    EXPECT_EQ(storeReads.load(), 1) << "only the settled term is searched";
    EXPECT_EQ(lastTerm, "s0");
    savePopupPng(popup, QStringLiteral("config_store_info_store_picker"));

    // Held at the end as the rows are laid out, until the next page is in.
    while (popup->list()->hasMorePages()) {
        QScrollBar* bar = popup->list()->scrollArea()->verticalScrollBar();
        const int before = popup->list()->rowCount();
        // The bar is pushed to its end again on each poll, because its maximum grows as new rows
        // are laid out. The wait ends when rows were added or no page is left, so the list goes
        // from 20 to 40 to 46 rows.
        ASSERT_TRUE(waitFor([&] {
            bar->setValue(bar->maximum());
            return popup->list()->rowCount() > before || !popup->list()->hasMorePages();
        }));
    }
    std::vector<int64_t> ids;
    for (const auto& store : popup->list()->items()) ids.push_back(store.id());
    std::vector<int64_t> expected;
    for (int64_t id = 1; id <= 46; ++id) expected.push_back(id);
    // Every id from 1 to 46 once and in order. With this many equal names, pages sorted by name
    // alone could repeat a store or leave one out where two pages meet.
    EXPECT_EQ(ids, expected);

    // Dismissed: the field, the store and the number stay as they were.
    popup->hide();
    // Lets the field drop the hidden popup; after this the local pointer must not be used.
    settleUi();
    EXPECT_EQ(page->storeField()->popup(), nullptr);
    EXPECT_EQ(page->storeField()->text(), QString());
    EXPECT_FALSE(page->cubit().state().store.has_value());
    EXPECT_FALSE(page->cubit().state().posNo.has_value());
}

}  // namespace
}  // namespace pos
