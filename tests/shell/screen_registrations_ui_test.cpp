/*
 * Checks the screens' registrations against a registry holding fakes for the clock, the print
 * server and the coupon pictures. One test looks up the printing object before and after its
 * receipt data is registered. The other installs the control sources for three environment names
 * and reads the process-wide TestInputCodes after each.
 */
#include "shell/screen_registrations.h"

#include <gtest/gtest.h>

#include "design_system_widgets/text_fields/test_input_codes.h"
#include "platform/clock.h"
#include "platform/service_registry.h"
#include "presentation/pages/print_invoice/print_invoice_management.h"
#include "startup/program.h"
#include "support/fake_print_server.h"
#include "support/manual_clock.h"
#include "support/print_invoice_fakes.h"

namespace pos {
namespace {

class ScreenRegistrationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& registry = program.registry();
        registry.registerInstance<Clock>(clock);
        registry.registerInstance<PrintServer>(std::make_shared<test::FakePrintServer>());
        registry.registerInstance<CouponPictureSource>(std::make_shared<test::FakePictures>());
    }
    // The active codes belong to the process, not to the fixture, so codes left by one test would
    // still be offered in the next.
    void TearDown() override { TestInputCodes::active().reset(); }

    // Each setting lookup answers null, so the program is built with no configuration at all.
    Program program{[](const char*) -> const char* { return nullptr; }};
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
};

TEST_F(ScreenRegistrationsTest, PrintingIsMadeOnceAtItsFirstLookupOverTheReceiptData) {
    auto& registry = program.registry();
    ScreenRegistrations::initialize(registry);
    EXPECT_FALSE(registry.isCreated<PrintInvoiceManagement>());
    EXPECT_THROW(registry.get<PrintInvoiceManagement>(), ServiceNotRegisteredError)
        << "no printing until the sale's data can be read";

    registry.registerInstance<ReceiptDataSource>(std::make_shared<test::FakeReceiptData>());
    // The lookup that threw did no lasting harm: the same registration succeeds once the receipt
    // data is there.
    auto& printing = registry.get<PrintInvoiceManagement>();
    EXPECT_EQ(&registry.get<PrintInvoiceManagement>(), &printing);
}

TEST_F(ScreenRegistrationsTest, TestInputShortcutsExistInTheDevelopmentEnvironmentOnly) {
    ProgramSettings settings;
    settings.testCustomerCode = "20000000000000000001";
    settings.testStaffCode = "100000000000002";
    settings.testProductCode = "49120011";

    struct Case {
        const char* environment;
        bool offered;
    };
    // Nothing is reset between the cases: dev runs first, so staging passes only if installing
    // there also removes the codes dev left.
    for (const Case c : {Case{"dev", true}, Case{"staging", false}, Case{"prod", false}}) {
        ScreenRegistrations::installControlSources(settings, c.environment);
        ASSERT_EQ(TestInputCodes::active().has_value(), c.offered) << c.environment;
        if (c.offered) {
            EXPECT_EQ(*TestInputCodes::active(),
                      (TestInputCodes{"20000000000000000001", "100000000000002", "49120011"}));
        }
    }
}

}  // namespace
}  // namespace pos
