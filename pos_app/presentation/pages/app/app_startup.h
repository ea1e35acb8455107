#pragma once

#include <functional>
#include <optional>
#include <string>

namespace pos {

// The program's start-up sequence as the splash page runs it: the
// configuration, the database and every registration, off the UI thread.
class AppStartup {
public:
    // None once every service is registered, else what ended start-up, as
    // the person at the register is told it.
    using Done = std::function<void(std::optional<std::string> failure)>;

    virtual ~AppStartup() = default;

    // Runs start-up once and answers on the UI thread.
    virtual void run(Done done) = 0;
};

}  // namespace pos
