#include "infrastructure/config/startup_settings.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "platform/preferences_store.h"

namespace pos {

StartupSettings StartupSettings::fromEnvironment() {
    return fromEnvironment([](const char* name) { return std::getenv(name); });
}

StartupSettings StartupSettings::fromEnvironment(const Lookup& lookup) {
    auto text = [&](const char* name) -> std::string {
        const char* value = lookup(name);
        return value ? std::string(value) : std::string();
    };
    StartupSettings settings;
    settings.preferencesFolder = text("POS_PREFERENCES_DIR");
    if (settings.preferencesFolder.empty()) settings.preferencesFolder = PreferencesStore::defaultFolder().string();
    settings.envFile = text("POS_ENV_FILE");
    if (settings.envFile.empty()) settings.envFile = (PreferencesStore::defaultFolder() / ".env").string();
    if (auto url = text("POS_VAULT_URL"); !url.empty()) settings.vaultUrl = url;
    settings.vaultUsername = text("POS_VAULT_USERNAME");
    settings.caFile = text("POS_CA_FILE");

    if (auto file = text("POS_VAULT_PASSWORD_FILE"); !file.empty()) {
        std::ifstream in(file, std::ios::binary);
        if (!in) throw std::runtime_error("the vault password file " + file + " cannot be read");
        std::ostringstream content;
        content << in.rdbuf();
        settings.vaultPassword = content.str();
        while (!settings.vaultPassword.empty() &&
               (settings.vaultPassword.back() == '\n' || settings.vaultPassword.back() == '\r')) {
            settings.vaultPassword.pop_back();
        }
    } else {
        settings.vaultPassword = text("POS_VAULT_PASSWORD");
    }

    // A positive whole number, or none.
    auto positive = [&](const char* name) -> std::optional<long> {
        const std::string value = text(name);
        long number = 0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
        if (value.empty() || error != std::errc() || end != value.data() + value.size() || number <= 0) {
            return std::nullopt;
        }
        return number;
    };
    if (auto ms = positive("POS_HTTP_TIMEOUT_MS")) settings.httpTimeout = std::chrono::milliseconds(*ms);
    if (auto bytes = positive("POS_HTTP_MAX_REPLY_BYTES"))
        settings.httpMaxReplyBytes = static_cast<std::size_t>(*bytes);
    auto& limits = settings.databaseLimits;
    if (auto s = positive("POS_DB_CONNECT_TIMEOUT_S")) limits.connectTimeout = std::chrono::seconds(*s);
    if (auto ms = positive("POS_DB_STATEMENT_TIMEOUT_MS")) limits.statementTimeout = std::chrono::milliseconds(*ms);
    if (auto s = positive("POS_DB_KEEPALIVE_IDLE_S")) limits.keepaliveIdle = std::chrono::seconds(*s);
    if (auto s = positive("POS_DB_KEEPALIVE_INTERVAL_S")) limits.keepaliveInterval = std::chrono::seconds(*s);
    if (auto n = positive("POS_DB_KEEPALIVE_COUNT")) limits.keepaliveCount = static_cast<int>(*n);
    return settings;
}

}  // namespace pos
