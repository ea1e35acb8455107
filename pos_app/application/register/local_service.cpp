/*
 * Keeps each record as JSON text under its own key of the preferences store and turns it back into
 * a typed record on reading. Both logins are read through one template, which gives none for an
 * absent key; the configuration is read apart, because there absence is an error. Saving none for
 * either login removes both.
 */
#include "application/register/local_service.h"

#include "application/unsettled_writes.h"

namespace pos {
namespace {

// The stored values hold secrets: a failure names the key, never the text.
Json parseStored(const char* key, const std::string& text) {
    // The last argument turns parse exceptions off: the library's own message can quote the text
    // it failed on, and that text may be a secret.
    Json parsed = Json::parse(text, nullptr, false);
    if (parsed.is_discarded()) {
        throw RecordFormatError(std::string("format error: the stored value of ") + key + " is not JSON");
    }
    return parsed;
}

}  // namespace

template <typename R>
std::optional<R> LocalService::read(const char* key) const {
    const auto text = store_->getString(key);
    if (!text) return std::nullopt;
    return fromJson<R>(parseStored(key, *text));
}

bool LocalService::isAuthorized() const { return store_->containsKey(kKeyAuth); }

std::optional<AuthenticationDto> LocalService::getAuthenticationDto() const {
    return read<AuthenticationDto>(kKeyAuth);
}

void LocalService::saveAuth(const std::optional<AuthenticationDto>& auth) {
    if (auth) {
        store_->setString(kKeyAuth, toJson(*auth).dump());
    } else {
        clearLogins();
    }
}

std::optional<VaultAuthenticationDto> LocalService::getVaultAuthenticationDto() const {
    return read<VaultAuthenticationDto>(kVaultKeyAuth);
}

void LocalService::saveVaultAuth(const std::optional<VaultAuthenticationDto>& auth) {
    if (auth) {
        store_->setString(kVaultKeyAuth, toJson(*auth).dump());
    } else {
        clearLogins();
    }
}

void LocalService::clearLogins() { store_->remove({kKeyAuth, kVaultKeyAuth}); }

// The key passed is the one that survives the clearing, not one to be removed.
void LocalService::clearAll() { store_->clear({UnsettledWrites::kPreferencesKey}); }

void LocalService::writeSecretFile(const Json& secret) { store_->setString(kEnvKey, secret.dump()); }

VaultEnvDto LocalService::readSecretFile() const {
    const auto text = store_->getString(kEnvKey);
    if (!text) throw NoCachedConfigurationError("no cached copy of the configuration is kept");
    return fromJson<VaultEnvDto>(parseStored(kEnvKey, *text));
}

}  // namespace pos
