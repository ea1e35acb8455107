/*
 * Checks the registration of the application's services together with the clock and the device
 * information they rest on. The device id is read while registering, so a machine without one
 * fails there, whereas the services wait for their first lookup. A clock or device registered
 * beforehand is kept. The device id setting is a process-wide environment variable, which a small
 * guard object sets and puts back.
 */
#include "startup/service_registration.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "application/catalog/customer_service.h"
#include "application/catalog/enter_money_customer_service.h"
#include "application/register/pos_service.h"
#include "platform/clock.h"
#include "platform/device_info.h"
#include "platform/machine_device_info.h"
#include "platform/service_registry.h"
#include "support/manual_clock.h"
#include "support/temp_folder.h"

namespace pos {
namespace {

// Points the device id setting at a file for the length of a test.
class DeviceIdFileSetting {
public:
    explicit DeviceIdFileSetting(const std::filesystem::path& path) {
        // The value is copied into a string before setenv runs, because the pointer from getenv
        // may no longer be valid once the variable changes.
        if (const char* value = std::getenv("POS_DEVICE_ID_FILE")) saved_ = value;
        setenv("POS_DEVICE_ID_FILE", path.c_str(), 1);
    }
    // Restores the variable even when a test leaves early through an exception or a failed
    // assertion.
    ~DeviceIdFileSetting() {
        if (saved_) {
            setenv("POS_DEVICE_ID_FILE", saved_->c_str(), 1);
        } else {
            unsetenv("POS_DEVICE_ID_FILE");
        }
    }

private:
    // Empty when the variable was not set at all, which differs from set to an empty text: the
    // first is undone by unsetenv, the second by setting it again.
    std::optional<std::string> saved_;
};

TEST(ServiceRegistration, AMachineWithoutADeviceIdEndsStartUp) {
    test::TempFolder folder;
    DeviceIdFileSetting setting(folder / "machine-id");
    ServiceRegistry registry;
    try {
        ServiceRegistration::initialize(registry);
        ADD_FAILURE() << "started without a device id";
    } catch (const DeviceIdError& e) {
        // The message must name the path that was tried, so that whoever sets up the machine knows
        // which file to create.
        EXPECT_NE(std::string(e.what()).find((folder / "machine-id").string()), std::string::npos) << e.what();
    }

    std::ofstream(folder / "machine-id") << "register-2\n";
    // The retry gets a new registry, so nothing the failed run may have registered can get in its
    // way. The newline that ends the file is not part of the id.
    ServiceRegistry started;
    ServiceRegistration::initialize(started);
    EXPECT_EQ(started.get<DeviceInfo>().deviceId(), "register-2");
    EXPECT_NE(dynamic_cast<SystemClock*>(&started.get<Clock>()), nullptr);
}

TEST(ServiceRegistration, KeepsTheMachineAndClockRegisteredBeforeAndMakesNothingUntilUsed) {
    struct Machine : DeviceInfo {
        std::string deviceId() const override { return "given"; }
        std::string productId() const override { return ""; }
    };
    ServiceRegistry registry;
    auto clock = std::make_shared<ManualClock>();
    // Both are registered before initialize, which must then leave them alone; a default device
    // would otherwise read the machine's own id.
    registry.registerInstance<Clock>(clock);
    registry.registerInstance<DeviceInfo>(std::make_shared<Machine>());
    ServiceRegistration::initialize(registry);  // no repository is registered: nothing may be made yet
    EXPECT_EQ(&registry.get<Clock>(), clock.get());
    EXPECT_EQ(registry.get<DeviceInfo>().deviceId(), "given");
    // The service is registered, yet making it needs a repository that is absent, so the error
    // appears only here and not during initialize.
    EXPECT_THROW(registry.get<PosService>(), ServiceNotRegisteredError) << "made at its first lookup";
    EXPECT_TRUE(registry.isRegistered<CustomerService>(ServiceRegistration::kEnterMoney));
    EXPECT_TRUE(registry.isRegistered<EnterMoneyCustomerService>());
    EXPECT_THROW(ServiceRegistration::initialize(registry), ServiceAlreadyRegisteredError) << "called once";
}

}  // namespace
}  // namespace pos
