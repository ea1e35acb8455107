/*
 * Logs in to the vault and fetches its configuration secret, both through the same HTTP client.
 * The login reuses the path and reply reader of VaultOauth2Interceptor, so both places treat a
 * login alike.
 */
#include "infrastructure/data_sources/api_config_data_source.h"

#include "domain/dtos/vault_env_dto.h"
#include "infrastructure/auth/vault_oauth2_interceptor.h"

namespace pos {

VaultAuthenticationDto ApiConfigDataSource::loginVault(const std::string& username, const std::string& password) {
    const HttpResponse reply = client_->post(VaultOauth2Interceptor::loginPath(username), Json{{"password", password}});
    return VaultOauth2Interceptor::readLogin(reply.json());
}

Json ApiConfigDataSource::getSecretKey() {
    const Json reply = client_->get(kSecretPath).json();
    const Json* secret = &reply;
    // The secret lies two levels down, as in {"data":{"data":{...}}}, so the same key is followed
    // twice; a level that is absent or not an object throws.
    for (const char* key : {"data", "data"}) {
        if (!secret->is_object() || !secret->contains(key) || !(*secret)[key].is_object()) {
            throw RecordTypeError("type error: the vault's secret reply has no \"data\" map");
        }
        secret = &(*secret)[key];
    }
    return toJson(fromJson<VaultEnvDto>(*secret));
}

}  // namespace pos
