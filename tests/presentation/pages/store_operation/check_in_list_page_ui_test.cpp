/*
 * Drives the check-in list inside a MainNavigator and its overlay wrapper, with scripted USB
 * detections, and compares the rows shown with the peripherals configured for the register. A test
 * sets up peripherals and USB answers first and then calls open(), because opening the page starts
 * the first detection. Holding the USB devices keeps a detection waiting until they are released,
 * which gives a test a fixed moment in which to press a button or use the store worker. After
 * that, listed() runs the Qt loop until the page stops loading.
 */
#include "presentation/pages/store_operation/check_in_list_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "design_system_widgets/buttons/custom_button.h"
#include "presentation/navigator/main_navigator.h"
#include "presentation/navigator/route_names.h"
#include "presentation/pages/app/app_screens.h"
#include "presentation/pages/shell_ui_fixture.h"
#include "support/patience.h"
#include "utils/notification/overlay_support.h"

namespace pos {
namespace {

USBDeviceInfo device(uint16_t vendor, uint16_t product, std::string maker, std::string name, std::string serial) {
    return USBDeviceInfo{.vendorId = vendor,
                         .productId = product,
                         .serialNumber = std::move(serial),
                         .manufacturerString = std::move(maker),
                         .productString = std::move(name)};
}

// The serial is made from the decimal ids: 0x0A12 and 0x0001 give "SN-2578-1". A device() with the
// same ids and another serial shows whether the serial matters.
PeripheralDto configured(int64_t vendor, int64_t product, std::string maker, std::string name) {
    return PeripheralDto{.manufacturerRM = std::move(maker),
                         .nameRM = std::move(name),
                         .productIdRM = product,
                         .serialNumberRM = "SN-" + std::to_string(vendor) + "-" + std::to_string(product),
                         .vendorIdRM = vendor};
}

// The section after login as the window shows it: its first page is the list.
class CheckInListPageTest : public test::ShellUiTest {
protected:
    void SetUp() override {
        ShellUiTest::SetUp();
        posId = configureRegister();
        openSession();
    }

    // Stored under posId, so the register must be configured before; the tests call it ahead of
    // open() so that the first check already has peripherals to look for.
    void configure(const std::vector<PeripheralDto>& peripherals) {
        scope.storeDay.peripherals->setPeripherals(peripherals, posId);
    }

    // Goes through the section's navigator instead of building the page alone, so a test can
    // follow Continue to the next route. A first page of another type fails the expectation and
    // comes back as null.
    CheckInListPage* open() {
        auto* section = new MainNavigator(
            std::make_shared<const ShellScreens>(withShellPages(ShellScreens::placeholders(), scope)));
        wrapper = new OverlaySupportWrapper(section, stage.window());
        wrapper->setGeometry(stage.window()->rect());
        wrapper->show();
        stage.show();
        navigator = section->navigator();
        page = qobject_cast<CheckInListPage*>(navigator->currentPage());
        EXPECT_NE(page, nullptr);
        return page;
    }

    // False when the page is still loading after waitFor's 20 seconds.
    bool listed() {
        return waitFor([this] { return !page->cubit().state().isLoading; });
    }
    // The defaulted comparison lets a whole list be checked in one expectation, order and length
    // included.
    struct Row {
        CircleState mark;
        QString label;
        bool operator==(const Row&) const = default;
    };
    std::vector<Row> rows() {
        std::vector<Row> shown;
        for (auto* row : page->rows()) shown.push_back({row->mark(), row->label()});
        return shown;
    }

    std::string posId;
    OverlaySupportWrapper* wrapper = nullptr;
    Navigator* navigator = nullptr;
    CheckInListPage* page = nullptr;
};

// Three peripherals are configured and one is attached. The third has neither name nor maker, so
// its row stays with an empty label instead of being left out.
TEST_F(CheckInListPageTest, EveryConfiguredPeripheralIsTickedWhenAttachedAndCrossedWhenNot) {
    configure({configured(0x0A12, 0x0001, "Honeywell-like", "Scanner"), configured(0x0B34, 0x0002, "Maker", ""),
               configured(0x0C56, 0x0003, "", "")});
    // The outer list has one entry per detection, and each entry holds the devices that detection
    // finds.
    usb->answer({{device(0x0A12, 0x0001, "Honeywell-like", "Scanner", "another serial")}});
    open();
    EXPECT_TRUE(page->showsSpinner()) << "a spinner until the first check answers";
    ASSERT_TRUE(listed());
    const std::vector<Row> expected{{CircleState::success, QStringLiteral("Scanner")},
                                    {CircleState::fail, QStringLiteral("Maker")},
                                    {CircleState::fail, QString()}};
    EXPECT_EQ(rows(), expected) << "by product and vendor id, not by serial number; the maker when no name";
    EXPECT_FALSE(page->cubit().state().isAllSuccess);
    EXPECT_EQ(page->cubit().state().storeId, 1);
    test::savePng(stage.window(), QStringLiteral("check_in_list"));
}

// The attached keyboard is not configured, so it adds no row; with no row that could fail, the
// check counts as a success.
TEST_F(CheckInListPageTest, ARegisterWithoutPeripheralsShowsAnEmptyListThatIsAllSuccess) {
    usb->answer({{device(1, 2, "Maker", "Keyboard", "S")}});
    open();
    ASSERT_TRUE(listed());
    EXPECT_TRUE(rows().empty());
    EXPECT_TRUE(page->cubit().state().isAllSuccess);
}

TEST_F(CheckInListPageTest, ReDoNumbersItsChecksAndOnlyTheLatestResultIsShown) {
    configure({configured(0x0A12, 0x0001, "Maker", "Scanner")});
    // The first check finds the scanner, the one after it does not.
    usb->answer({{device(0x0A12, 0x0001, "Maker", "Scanner", "S1")}, {}});
    // Held before the page opens; otherwise the first check could finish before the ReDo press and
    // the two would not overlap.
    usb->hold();
    open();
    ASSERT_TRUE(waitFor([this] { return usb->waiting() == 1; }));
    std::vector<CheckInListState> seen;
    // Subscribed while the first detection waits, so seen collects the states from the ReDo press
    // onward.
    const Subscription listening = page->cubit().listen([&seen](const CheckInListState& s) { seen.push_back(s); });

    page->reDoButton()->click();
    EXPECT_EQ(page->cubit().latestCheck(), 2);
    EXPECT_TRUE(page->showsSpinner());
    usb->release();
    // Loading that has ended is not enough: the call count makes sure the second detection was
    // made too. The settleUi() after it gives a late result time to arrive before seen is read.
    ASSERT_TRUE(waitFor([this] { return usb->calls() == 2 && !page->cubit().state().isLoading; }));
    settleUi();
    ASSERT_FALSE(seen.empty());
    for (const auto& state : seen) {
        for (const auto& [peripheral, status] : state.connectionStatus) {
            EXPECT_EQ(status, Status::fail) << "the first check's result is never shown: " << state;
        }
    }
    EXPECT_EQ(rows(), (std::vector<Row>{{CircleState::fail, QStringLiteral("Scanner")}}));
}

TEST_F(CheckInListPageTest, ADetectionThatWaitsHoldsUpNoDatabaseStatement) {
    usb->hold();
    open();
    ASSERT_TRUE(waitFor([this] { return usb->waiting() == 1; }));
    // Written on the Qt loop through invokeMethod, not on the worker, so the wait below reads it
    // on the same thread. It turns true only if the register's row was found, which SetUp() has
    // configured.
    bool read = false;
    worker->post([this, &read] {
        const auto row = registers().getCurrent();
        QMetaObject::invokeMethod(qApp, [&read, found = row.has_value()] { read = found; });
    });
    EXPECT_TRUE(QTest::qWaitFor([&read] { return read; }, test::kPatienceMs))
        << "the store worker answers while a check waits";
    EXPECT_TRUE(page->showsSpinner());
    usb->release();
    ASSERT_TRUE(listed());
}

TEST_F(CheckInListPageTest, ContinueLeadsToTheMainMenuAlsoWhileTheCheckRuns) {
    usb->hold();
    open();
    ASSERT_TRUE(waitFor([this] { return usb->waiting() == 1; }));
    page->continueButton()->click();
    EXPECT_EQ(navigator->currentRouteName(), QString::fromLatin1(routes::mainMenuPage));
    EXPECT_EQ(navigator->depth(), 1) << "the menu takes the list's place; pages opened from it return to it";
    EXPECT_EQ(wrapper->entryCount(), 0) << "the loading indicator is gone";
    // Released after the menu has replaced the list, so the result comes back when its page is no
    // longer shown.
    usb->release();
    settleUi();
    EXPECT_EQ(usb->calls(), 1u) << "one list, one detection";
}

}  // namespace
}  // namespace pos
