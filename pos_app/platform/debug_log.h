#pragma once

#include <exception>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <spdlog/spdlog.h>

namespace pos {

// The program's one debug log. Writes to standard error; the level comes from
// POS_LOG_LEVEL (default "info", as an installed register runs: the statement
// lines are debug lines and cost a level check). A level it does not name
// leaves "info", so that start-up's message about it is logged. Tests add a
// sink to read what was logged.
const std::shared_ptr<spdlog::logger>& debugLog();

inline constexpr const char* kLogLevelSetting = "POS_LOG_LEVEL";
// The names POS_LOG_LEVEL takes, from the most lines to none.
inline constexpr std::initializer_list<const char*> kLogLevelNames = {"trace", "debug",    "info", "warn",
                                                                      "error", "critical", "off"};
// The level a name of kLogLevelNames gives; none for any other text.
std::optional<spdlog::level::level_enum> logLevelNamed(std::string_view name);

// What a secret looks like in a log line: never its value, only whether one
// was there.
std::string maskSecret(std::string_view secret);

// What a caught failure says, for a log line: its `what()`, or that it was
// not a standard exception.
std::string describeFailure(std::exception_ptr error);

}  // namespace pos
