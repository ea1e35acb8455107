#pragma once

#include "platform/service_registry.h"

namespace pos {

// Binds the register services of the sales engine (scan dispatch, register,
// store, staff, activity log, searches, negotiated prices and flyers), each a
// lazily created single instance over the repositories registered by then.
//
// It also registers what these services need from the platform unless the
// caller registered its own first: the system Clock, and the machine's
// DeviceInfo, which is read here, at once, so that a missing or empty device
// id file ends start-up with DeviceIdError naming the file.
struct ServiceRegistration {
    static constexpr const char* kEnterMoney = "enter_money";
    static void initialize(ServiceRegistry& registry);
};

}  // namespace pos
