/*
 * Hooks a sink of its own into the shared debug log, and on destruction takes it out and puts the
 * former level back. The log's list of sinks is changed without a lock, so begin and end a capture
 * while no other thread logs.
 */
#pragma once

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include <spdlog/sinks/ostream_sink.h>

#include "platform/debug_log.h"

namespace pos::test {

// Collects every debug-log line written while it lives, at debug level.
class LogCapture {
public:
    LogCapture() : sink_(std::make_shared<spdlog::sinks::ostream_sink_mt>(text_)), level_(debugLog()->level()) {
        debugLog()->sinks().push_back(sink_);
        debugLog()->set_level(spdlog::level::debug);
    }
    ~LogCapture() {
        auto& sinks = debugLog()->sinks();
        // Removes this capture's sink alone, found by pointer; left in the log, it would write
        // into a destroyed stream.
        sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
        debugLog()->set_level(level_);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::string text() {
        debugLog()->flush();
        return text_.str();
    }

    // The lines that hold every one of `parts`: a statement's count by its text.
    int linesWith(std::initializer_list<std::string_view> parts) {
        std::istringstream lines(text());
        int count = 0;
        for (std::string line; std::getline(lines, line);) {
            if (std::all_of(parts.begin(), parts.end(),
                            [&](std::string_view part) { return line.find(part) != std::string::npos; })) {
                ++count;
            }
        }
        return count;
    }

private:
    // Declared before `sink_`, which keeps a reference to it and so must be built later and
    // destroyed earlier.
    std::ostringstream text_;
    std::shared_ptr<spdlog::sinks::ostream_sink_mt> sink_;
    spdlog::level::level_enum level_;
};

}  // namespace pos::test
