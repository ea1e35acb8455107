#pragma once

// The statement text a lookup sends, read from the program's debug log, so a
// bare statement can be prepared from the very same text.
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <spdlog/sinks/ostream_sink.h>

#include "platform/debug_log.h"

namespace pos::bench {

// Every statement text the lookup sends, in order.
inline std::vector<std::string> statementsOf(const std::function<void(const std::string&)>& lookup,
                                             const std::string& code) {
    std::ostringstream text;
    auto sink = std::make_shared<spdlog::sinks::ostream_sink_st>(text);
    sink->set_pattern("%v");
    auto& log = pos::debugLog();
    const auto level = log->level();
    log->sinks().push_back(sink);
    log->set_level(spdlog::level::debug);
    lookup(code);
    log->set_level(level);
    log->sinks().pop_back();
    std::vector<std::string> statements;
    std::istringstream lines(text.str());
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("query: ", 0) == 0) statements.push_back(line.substr(7));
    }
    if (statements.empty()) throw std::runtime_error("the lookup logged no statement");
    return statements;
}

// The last statement text the lookup sends.
inline std::string statementOf(const std::function<void(const std::string&)>& lookup, const std::string& code) {
    return statementsOf(lookup, code).back();
}

}  // namespace pos::bench
