#pragma once

#include <string>

#include "platform/service_registry.h"
#include "startup/program_settings.h"

namespace pos {

// What start-up registers and installs for the screens, once the services
// below them are registered.
struct ScreenRegistrations {
    // PrintInvoiceManagement, lazily: it reads a sale through the registered
    // ReceiptDataSource on the store worker, and fetches pictures (through the
    // registered CouponPictureSource), draws and prints on the print worker,
    // with the plain print dialogs.
    static void initialize(ServiceRegistry& registry);

    // What the shared controls read: in the development environment only (by
    // `environment`'s name), the codes of the text fields' test-input shortcuts.
    static void installControlSources(const ProgramSettings& settings, const std::string& environment);
};

}  // namespace pos
