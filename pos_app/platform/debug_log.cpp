#include "platform/debug_log.h"

#include <cstdlib>

#include <spdlog/sinks/stdout_color_sinks.h>

namespace pos {

const std::shared_ptr<spdlog::logger>& debugLog() {
    static const std::shared_ptr<spdlog::logger> logger = [] {
        const char* name = std::getenv(kLogLevelSetting);
        const auto level = name ? logLevelNamed(name).value_or(spdlog::level::info) : spdlog::level::info;
        auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        // The sink keeps its own level, so a test that turns the logger up to
        // read its lines does not flood standard error.
        sink->set_level(level);
        auto log = std::make_shared<spdlog::logger>("pos", sink);
        log->set_level(level);
        log->set_pattern("%Y-%m-%d %H:%M:%S.%e %^%l%$ %v");
        log->flush_on(spdlog::level::warn);
        return log;
    }();
    return logger;
}

std::optional<spdlog::level::level_enum> logLevelNamed(std::string_view name) {
    // spdlog reads any name it does not know as "off": a log of nothing.
    for (const char* known : kLogLevelNames) {
        if (name == known) return spdlog::level::from_str(known);
    }
    return std::nullopt;
}

std::string maskSecret(std::string_view secret) {
    return secret.empty() ? std::string("<empty>") : std::string("<masked>");
}

std::string describeFailure(std::exception_ptr error) {
    if (!error) return "no failure";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown failure";
    }
}

}  // namespace pos
