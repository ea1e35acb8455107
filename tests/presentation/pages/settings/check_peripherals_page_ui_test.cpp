#include "presentation/pages/settings/check_peripherals_page.h"

#include <exception>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <QTest>

#include "design_system_widgets/buttons/custom_button.h"
#include "design_system_widgets/dialogs/base_dialog.h"
#include "platform/usb_hid_enumerator.h"
#include "presentation/navigator/main_navigator.h"
#include "presentation/navigator/route_names.h"
#include "presentation/pages/app/app_screens.h"
#include "presentation/pages/shell_ui_fixture.h"
#include "support/breakable_links.h"
#include "support/recording_sleeper.h"
#include "utils/notification/overlay_support.h"

namespace pos {
namespace {

USBDeviceInfo device(uint16_t product, const std::string& name) {
    return USBDeviceInfo{.vendorId = 0x0A12,
                         .productId = product,
                         .serialNumber = "SN" + std::to_string(product),
                         .manufacturerString = "Maker of " + name,
                         .productString = name};
}

PeripheralDto linked(int64_t product, const std::string& name) {
    return PeripheralDto{
        .manufacturerRM = "Maker of " + name, .nameRM = name, .productIdRM = product, .vendorIdRM = 0x0A12};
}

// A configured register in session, its scanner and keyboard linked, on the
// main menu; the settings page opened from it.
class CheckPeripheralsPageTest : public test::ShellUiTest {
protected:
    void SetUp() override {
        ShellUiTest::SetUp();
        posId = configureRegister();
        openSession();
        scope.settings.peripherals->setPeripherals({linked(1, "Scanner"), linked(2, "Keyboard")}, posId);
        usb->answer({{device(1, "Scanner"), device(2, "Keyboard"), device(3, "Drawer")}});
        links = std::make_shared<test::BreakableLinks>(registry);
        // The setup's saves over links the test can break.
        scope.settings.setup = std::make_shared<RegisterSetupService>(
            registry.getShared<PosService>(),
            std::make_shared<PeripheralService>(links, printServer, usb, std::make_shared<RecordingSleeper>()),
            registry.getShared<TransactionRunner>());
    }

    void open() {
        auto* section = new MainNavigator(
            std::make_shared<const ShellScreens>(withShellPages(ShellScreens::placeholders(), scope)));
        wrapper = new OverlaySupportWrapper(section, stage.window());
        wrapper->setGeometry(stage.window()->rect());
        wrapper->show();
        stage.show();
        navigator = section->navigator();
        navigator->pushReplacement(QString::fromLatin1(routes::mainMenuPage));
        navigator->push(QString::fromLatin1(routes::checkPeripheralsPage));
        page = qobject_cast<CheckPeripheralsPage*>(navigator->currentPage());
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(waitFor([this] { return page->devices()->display() == ListDevices::Display::list; }));
    }

    std::vector<std::string> linkedNames() {
        std::vector<std::string> names;
        for (const auto& row : committed("SELECT p.name FROM pos_peripheral_link l JOIN peripheral p"
                                         " ON p.id = l.peripheral_id ORDER BY l.id")) {
            names.push_back(row["name"].get<std::string>());
        }
        return names;
    }

    static bool shows(QWidget* dialog, const std::string& message) {
        for (QLabel* label : dialog->findChildren<QLabel*>()) {
            if (label->text() == QString::fromStdString(message)) return true;
        }
        return false;
    }

    CustomButton* confirmButton() const { return page->buttons()->confirmButton(); }

    std::string posId;
    std::shared_ptr<test::BreakableLinks> links;
    OverlaySupportWrapper* wrapper = nullptr;
    Navigator* navigator = nullptr;
    CheckPeripheralsPage* page = nullptr;
};

TEST_F(CheckPeripheralsPageTest, ASaveLinksExactlyTheTickedDevicesAndReturnsToTheMainMenu) {
    open();
    const auto rows = page->devices()->rows();
    ASSERT_EQ(rows.size(), 3);
    for (auto* row : rows) EXPECT_FALSE(row->ticked()) << "every visit starts with nothing ticked";
    EXPECT_FALSE(confirmButton()->isEnabled());

    rows[2]->toggle();
    rows[0]->toggle();
    rows[0]->toggle();  // twice: unticked again
    EXPECT_TRUE(confirmButton()->isEnabled());
    test::savePng(stage.window(), QStringLiteral("check_peripherals_page"));

    confirmButton()->click();
    ASSERT_TRUE(waitFor([this] { return navigator->currentRouteName() == QString::fromLatin1(routes::mainMenuPage); }));
    EXPECT_EQ(navigator->depth(), 1) << "back to the menu it came from, no second menu";
    EXPECT_EQ(wrapper->entryCount(), 0) << "the loading indicator is gone";
    auto* notice = openDialog<BaseDialog>();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(shows(notice, S::current().msg_success_peripherals_device()));
    test::saveOverPng(stage.window(), notice, QStringLiteral("check_peripherals_saved"));
    EXPECT_EQ(linkedNames(), (std::vector<std::string>{"Drawer"})) << "every earlier link is gone";
}

TEST_F(CheckPeripheralsPageTest, TwoDevicesOfOneMakerAreBothLinkedAndCheckedTheNextMorning) {
    // One maker, and no serial on either, as many scanners and displays answer.
    auto acme = [](uint16_t product, const std::string& name) {
        return USBDeviceInfo{.vendorId = 0x0B00,
                             .productId = product,
                             .serialNumber = "",
                             .manufacturerString = "Acme",
                             .productString = name};
    };
    usb->answer({{acme(7, "Hand scanner"), acme(8, "Customer display")}});
    open();
    const auto rows = page->devices()->rows();
    ASSERT_EQ(rows.size(), 2);
    rows[0]->toggle();
    rows[1]->toggle();
    confirmButton()->click();
    ASSERT_TRUE(waitFor([this] { return navigator->currentRouteName() == QString::fromLatin1(routes::mainMenuPage); }));
    auto* notice = openDialog<BaseDialog>();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(shows(notice, S::current().msg_success_peripherals_device()));
    EXPECT_EQ(linkedNames(), (std::vector<std::string>{"Hand scanner", "Customer display"}))
        << "the page said it saved both";
    const std::vector<PeripheralDto> attached = {
        PeripheralDto{.nameRM = "Hand scanner", .productIdRM = 7, .vendorIdRM = 0x0B00},
        PeripheralDto{.nameRM = "Customer display", .productIdRM = 8, .vendorIdRM = 0x0B00}};
    EXPECT_EQ(scope.settings.peripherals->match(attached, posId).size(), 2u) << "the morning check finds both";
}

TEST_F(CheckPeripheralsPageTest, AFailedSaveKeepsTheOldLinksAndThePage) {
    open();
    page->devices()->rows()[2]->toggle();
    links->failInsert = true;
    confirmButton()->click();
    ASSERT_TRUE(waitFor([] { return openDialog<BaseDialog>() != nullptr; }));
    auto* notice = openDialog<BaseDialog>();
    EXPECT_TRUE(shows(notice, S::current().err_com_007()));
    EXPECT_EQ(navigator->currentPage(), page) << "the page stays with its ticks";
    EXPECT_EQ(wrapper->entryCount(), 0);
    EXPECT_TRUE(page->devices()->rows()[2]->ticked());
    EXPECT_EQ(linkedNames(), (std::vector<std::string>{"Scanner", "Keyboard"}));
    notice->finish(std::nullopt);

    links->failInsert = false;
    confirmButton()->click();
    ASSERT_TRUE(waitFor([this] { return navigator->currentRouteName() == QString::fromLatin1(routes::mainMenuPage); }));
    EXPECT_EQ(linkedNames(), (std::vector<std::string>{"Drawer"}));
}

TEST_F(CheckPeripheralsPageTest, ReScanUnticksEveryRowAndDisablesConfirmation) {
    open();
    page->devices()->rows()[1]->toggle();
    ASSERT_TRUE(confirmButton()->isEnabled());
    page->buttons()->reScanButton()->click();
    EXPECT_FALSE(confirmButton()->isEnabled());
    EXPECT_TRUE(page->cubit().state().selectedDevice.empty());
    ASSERT_TRUE(waitFor([this] { return page->devices()->display() == ListDevices::Display::list; }));
    for (auto* row : page->devices()->rows()) EXPECT_FALSE(row->ticked());
}

// A detection that fails says why in place of the list, at once when the
// devices still have not answered an earlier one, and again each time it
// fails so; the next re-scan that answers lists them.
TEST_F(CheckPeripheralsPageTest, AFailedDetectionSaysWhyUntilTheNextReScan) {
    open();
    usb->fail(std::make_exception_ptr(
        UsbHidNotAnswering("listing the USB HID devices: the call before it still has no answer")));
    page->buttons()->reScanButton()->click();
    ASSERT_TRUE(waitFor([this] { return page->devices()->display() == ListDevices::Display::failed; }));
    EXPECT_EQ(page->devices()->failureText(), QString::fromStdString(S::current().devices_not_answering()));
    EXPECT_FALSE(confirmButton()->isEnabled());
    EXPECT_TRUE(page->buttons()->returnButton()->isEnabled());
    test::savePng(stage.window(), QStringLiteral("check_peripherals_not_answering"));

    // The same failure again is shown again, not taken for the one before.
    page->buttons()->reScanButton()->click();
    EXPECT_EQ(page->devices()->display(), ListDevices::Display::detecting);
    EXPECT_TRUE(page->devices()->failureText().isEmpty());
    ASSERT_TRUE(waitFor([this] { return page->devices()->display() == ListDevices::Display::failed; }));
    EXPECT_EQ(page->devices()->failureText(), QString::fromStdString(S::current().devices_not_answering()));

    usb->fail(nullptr);
    page->buttons()->reScanButton()->click();
    ASSERT_TRUE(waitFor([this] { return page->devices()->display() == ListDevices::Display::list; }));
    EXPECT_EQ(page->devices()->rows().size(), 3);
    EXPECT_TRUE(page->devices()->failureText().isEmpty());
}

// With no device attached the page lists nothing and "Confirmation" stays
// disabled: the way out stores nothing and goes back to the menu.
TEST_F(CheckPeripheralsPageTest, WithNoDeviceListedReturnAndEscapeGoBackStoringNothing) {
    usb->answer({});
    struct Way {
        const char* name;
        std::function<void(CheckPeripheralsPage*)> leave;
    };
    const Way ways[] = {
        {"Return", [](CheckPeripheralsPage* shown) { shown->buttons()->returnButton()->click(); }},
        {"Escape", [](CheckPeripheralsPage*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }},
    };
    open();
    for (const Way& way : ways) {
        if (navigator->currentRouteName() != QString::fromLatin1(routes::checkPeripheralsPage)) {
            navigator->push(QString::fromLatin1(routes::checkPeripheralsPage));
            page = qobject_cast<CheckPeripheralsPage*>(navigator->currentPage());
            ASSERT_NE(page, nullptr);
            ASSERT_TRUE(waitFor([this] { return page->devices()->display() == ListDevices::Display::list; }));
        }
        EXPECT_TRUE(page->devices()->rows().empty()) << way.name;
        EXPECT_FALSE(confirmButton()->isEnabled()) << way.name;
        ASSERT_TRUE(page->buttons()->returnButton()->isEnabled()) << way.name;
        ASSERT_TRUE(page->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == page)
            << way.name << ": the page holds the keys";
        if (std::string(way.name) == "Return") test::savePng(stage.window(), QStringLiteral("check_peripherals_empty"));
        way.leave(page);
        ASSERT_TRUE(waitFor([this] {
            return navigator->currentRouteName() == QString::fromLatin1(routes::mainMenuPage);
        })) << way.name;
        EXPECT_EQ(navigator->depth(), 1) << way.name;
        EXPECT_EQ(openDialog<BaseDialog>(), nullptr) << way.name << ": no notice, nothing was saved";
        EXPECT_EQ(linkedNames(), (std::vector<std::string>{"Scanner", "Keyboard"})) << way.name;
    }
}

}  // namespace
}  // namespace pos
