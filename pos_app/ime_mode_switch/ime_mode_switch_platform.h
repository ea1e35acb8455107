#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ime_mode_switch/language_ime.h"

namespace pos {

struct ImeSwitchFailure {
    enum class Kind {
        pluginError,  // the plug-in answered with an error
        noPlugin,     // nothing answered on the channel
        badReply,     // the answer could not be read
    };
    Kind kind = Kind::noPlugin;
    std::string code;
    std::string message;

    // One line for the debug log.
    std::string describe() const;
};

struct ImeSwitchResult {
    // The plug-in's answer as text; none when it answered without a value.
    std::optional<std::string> reply;
    std::optional<ImeSwitchFailure> failure;

    bool ok() const { return !failure; }
};

using ImeSwitchCallback = std::function<void(const ImeSwitchResult& result)>;

// Where input-mode switches go. The process has one active implementation,
// created on first use over a messenger with no plug-in unless start-up set one.
class ImeModeSwitchPlatform {
public:
    virtual ~ImeModeSwitchPlatform() = default;

    // Returns at once; `done` (may be empty) runs later on the UI loop.
    virtual void setLanguageIme(LanguageIme mode, ImeSwitchCallback done) = 0;

    static ImeModeSwitchPlatform& instance();
    static void setInstance(std::shared_ptr<ImeModeSwitchPlatform> platform);
};

}  // namespace pos
