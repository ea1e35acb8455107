#pragma once

#include <functional>
#include <string>

namespace pos {

// Settings of the program around its start, read from the environment:
//   POS_UPDATE_FEED_URL       the update feed (appcast) to check
//   POS_TEST_CUSTOMER_CODE    the codes that the text fields' test-input
//   POS_TEST_STAFF_CODE       shortcuts type, offered in the development
//   POS_TEST_PRODUCT_CODE     environment only; none built in (a staff code
//                             opens the register), `make run` sets codes of
//                             its demonstration data
struct ProgramSettings {
    static constexpr const char* kDefaultUpdateFeedUrl = "http://127.0.0.1:5002/appcast.xml";

    std::string updateFeedUrl = kDefaultUpdateFeedUrl;
    std::string testCustomerCode;
    std::string testStaffCode;  // secret
    std::string testProductCode;

    using Lookup = std::function<const char*(const char*)>;
    // An unset or empty variable keeps its default; an update feed that is
    // not an address fails with SettingValueError.
    static ProgramSettings fromEnvironment(const Lookup& lookup);
};

}  // namespace pos
