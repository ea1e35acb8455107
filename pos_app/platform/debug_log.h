#pragma once

#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include <spdlog/spdlog.h>

namespace pos {

// The program's one debug log. Writes to standard error; the level comes from
// POS_LOG_LEVEL (default "info", as an installed register runs: the statement
// lines are debug lines and cost a level check). Tests add a sink to read what
// was logged.
const std::shared_ptr<spdlog::logger>& debugLog();

// What a secret looks like in a log line: never its value, only whether one
// was there.
std::string maskSecret(std::string_view secret);

// What a caught failure says, for a log line: its `what()`, or that it was
// not a standard exception.
std::string describeFailure(std::exception_ptr error);

}  // namespace pos
