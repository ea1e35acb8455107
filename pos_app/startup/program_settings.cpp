/*
 * Reads the program's optional settings through a lookup function.
 */
#include "startup/program_settings.h"

#include "infrastructure/config/setting_value.h"

namespace pos {

ProgramSettings ProgramSettings::fromEnvironment(const Lookup& lookup) {
    ProgramSettings settings;
    auto read = [&lookup](const char* name, std::string& value) {
        const char* text = lookup(name);
        // A missing or empty variable leaves the default in place.
        if (text && *text) value = text;
    };
    read("POS_UPDATE_FEED_URL", settings.updateFeedUrl);
    // Runs after the read, so it gets the default too when the variable is not set.
    addressSetting("POS_UPDATE_FEED_URL", settings.updateFeedUrl, false);
    read("POS_TEST_CUSTOMER_CODE", settings.testCustomerCode);
    read("POS_TEST_STAFF_CODE", settings.testStaffCode);
    read("POS_TEST_PRODUCT_CODE", settings.testProductCode);
    return settings;
}

}  // namespace pos
