#pragma once

#include <stdexcept>
#include <string>

namespace pos {

// What ended start-up, as the person at the register is told it: what is
// missing and which setting provides it, in Japanese, then in English for
// whoever sets the register up. It never holds a secret.
class StartupFailure : public std::runtime_error {
public:
    enum class Kind {
        settings,       // the register's own deployment settings
        deviceId,       // the machine's device id
        preferences,    // the preferences store
        configuration,  // the vault's configuration, and no cached copy
        envFile,        // the `.env` file or one of its keys
        database,       // the database connection or its tables
        other,          // anything else, such as a fault of the program
    };

    StartupFailure(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}

    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

}  // namespace pos
