#include "platform/debug_log.h"

#include <cstdlib>

#include <spdlog/sinks/stdout_color_sinks.h>

namespace pos {

std::shared_ptr<spdlog::logger> debugLog() {
    static const std::shared_ptr<spdlog::logger> logger = [] {
        auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        auto log = std::make_shared<spdlog::logger>("pos", sink);
        const char* level = std::getenv("POS_LOG_LEVEL");
        log->set_level(level ? spdlog::level::from_str(level) : spdlog::level::debug);
        log->set_pattern("%Y-%m-%d %H:%M:%S.%e %^%l%$ %v");
        log->flush_on(spdlog::level::warn);
        return log;
    }();
    return logger;
}

std::string maskSecret(std::string_view secret) {
    return secret.empty() ? std::string("<empty>") : std::string("<masked>");
}

}  // namespace pos
