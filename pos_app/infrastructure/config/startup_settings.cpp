#include "infrastructure/config/startup_settings.h"

#include <cstdlib>
#include <memory>
#include <type_traits>
#include <utility>

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include "domain/utils/trim_white_space.h"
#include "infrastructure/config/setting_value.h"
#include "platform/debug_log.h"
#include "platform/preferences_store.h"
#include "platform/setting_file.h"

namespace pos {
namespace {

// The largest limit any of them takes: the database's client reads its
// settings as an int.
constexpr long kMaxLimit = 2'147'483'647;
// The kernel's own limits for TCP keepalives (TCP_KEEPIDLE and TCP_KEEPINTVL
// in seconds, TCP_KEEPCNT in probes): a larger value fails at connect.
constexpr long kMaxKeepaliveSeconds = 32'767;
constexpr long kMaxKeepaliveCount = 127;

// How many PEM certificates `pem` holds; what follows the first unreadable one is not counted.
int certificatesIn(const std::string& pem) {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), &BIO_free);
    if (!bio) return 0;
    int count = 0;
    while (X509* certificate = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr)) {
        X509_free(certificate);
        ++count;
    }
    ERR_clear_error();  // the end of the text reads as an error
    return count;
}

}  // namespace

StartupSettings StartupSettings::fromEnvironment() {
    return fromEnvironment([](const char* name) { return std::getenv(name); });
}

StartupSettings StartupSettings::fromEnvironment(const Lookup& lookup) {
    auto text = [&](const char* name) -> std::string {
        const char* value = lookup(name);
        return value ? std::string(value) : std::string();
    };
    // Read bounded, and only a regular file: a FIFO would hold start-up for
    // ever, /dev/zero would fill the memory.
    auto checkedFile = [&](const char* name, std::size_t maxBytes, SettingFileReaders readers) -> std::string {
        const std::string path = text(name);
        try {
            return readSettingFile(path, maxBytes, readers);
        } catch (const SettingFileExposedError& e) {
            throw SettingFileUnusableError(name, path, e.what(), e.mode());
        } catch (const SettingFileError& e) {
            throw SettingFileUnusableError(name, path, e.what());
        }
    };
    auto limit = [&](const char* name, auto& value, long most = kMaxLimit) {
        if (const std::string set = text(name); !set.empty()) {
            value = std::remove_reference_t<decltype(value)>(wholeNumberSetting(name, set, most));
        }
    };

    if (const std::string level = text(kLogLevelSetting); !level.empty()) {
        oneOfSetting(kLogLevelSetting, level, kLogLevelNames);
    }
    StartupSettings settings;
    settings.preferencesFolder = text("POS_PREFERENCES_DIR");
    if (settings.preferencesFolder.empty()) settings.preferencesFolder = PreferencesStore::defaultFolder().string();
    settings.envFile = text("POS_ENV_FILE");
    if (settings.envFile.empty()) settings.envFile = (PreferencesStore::defaultFolder() / ".env").string();
    if (auto url = text("POS_VAULT_URL"); !url.empty()) settings.vaultUrl = addressSetting("POS_VAULT_URL", url, true);
    settings.vaultUsername = text("POS_VAULT_USERNAME");
    // Blanks alone name no account: the vault would answer "not found" and
    // start-up would go on with the cached configuration as if it were down.
    if (trimWhiteSpace(settings.vaultUsername).empty()) {
        throw SettingMissingError("POS_VAULT_USERNAME", "構成ボールトのアカウント名", "the vault account's name");
    }
    for (auto [name, file] :
         {std::pair{"POS_CA_FILE", &settings.caFile}, {"POS_DB_CA_FILE", &settings.databaseCaFile}}) {
        *file = text(name);
        // Opened by the TLS library at each connection; looked at here once.
        if (!file->empty() && certificatesIn(checkedFile(name, kMaxCaFileBytes, SettingFileReaders::anyone)) == 0) {
            throw SettingFileWithoutCertificateError(name, *file);
        }
    }

    if (!text("POS_VAULT_PASSWORD_FILE").empty()) {
        settings.vaultPassword =
            checkedFile("POS_VAULT_PASSWORD_FILE", kMaxPasswordFileBytes, SettingFileReaders::ownerOnly);
        while (!settings.vaultPassword.empty() &&
               (settings.vaultPassword.back() == '\n' || settings.vaultPassword.back() == '\r')) {
            settings.vaultPassword.pop_back();
        }
    } else {
        settings.vaultPassword = text("POS_VAULT_PASSWORD");
    }

    limit("POS_HTTP_TIMEOUT_MS", settings.httpTimeout);
    limit("POS_HTTP_MAX_REPLY_BYTES", settings.httpMaxReplyBytes);
    auto& limits = settings.databaseLimits;
    limit("POS_DB_CONNECT_TIMEOUT_S", limits.connectTimeout);
    limit("POS_DB_STATEMENT_TIMEOUT_MS", limits.statementTimeout);
    limit("POS_DB_KEEPALIVE_IDLE_S", limits.keepaliveIdle, kMaxKeepaliveSeconds);
    limit("POS_DB_KEEPALIVE_INTERVAL_S", limits.keepaliveInterval, kMaxKeepaliveSeconds);
    limit("POS_DB_KEEPALIVE_COUNT", limits.keepaliveCount, kMaxKeepaliveCount);
    return settings;
}

}  // namespace pos
