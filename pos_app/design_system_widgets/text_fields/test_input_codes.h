#pragma once

#include <optional>
#include <string>

namespace pos {

// The codes that the text fields' test-input shortcuts type: a member card, a
// staff code and a product code. They are settings of the development
// environment; elsewhere the shortcuts do not exist.
struct TestInputCodes {
    std::string customerCode;  // 20 digits
    std::string staffCode;     // 15 digits
    std::string productCode;   // 8 digits

    // `codes` in the development environment (environment name "dev"), none elsewhere.
    static std::optional<TestInputCodes> forEnvironment(const std::string& environmentName,
                                                        const TestInputCodes& codes) {
        if (environmentName != "dev") return std::nullopt;
        return codes;
    }

    // The codes every text field offers; none (the default): no shortcuts shown.
    static std::optional<TestInputCodes>& active() {
        static std::optional<TestInputCodes> codes;
        return codes;
    }

    bool operator==(const TestInputCodes&) const = default;
};

}  // namespace pos
