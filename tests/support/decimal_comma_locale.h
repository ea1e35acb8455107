#pragma once

#include <string>

namespace pos::test {

// While it lives, the process's C locale writes and reads one and a half as
// "1,5", as it does once Qt has taken the locale of a Vietnamese or German
// register from its environment. The locale is compiled once into a folder
// of its own when the system has none installed.
class DecimalCommaLocale {
public:
    DecimalCommaLocale();
    ~DecimalCommaLocale();
    DecimalCommaLocale(const DecimalCommaLocale&) = delete;
    DecimalCommaLocale& operator=(const DecimalCommaLocale&) = delete;

    // False when no such locale could be had; the reason says why.
    bool active() const { return active_; }
    const std::string& reason() const { return reason_; }

private:
    std::string previous_;
    bool active_ = false;
    std::string reason_;
};

}  // namespace pos::test
