#pragma once

#include <memory>
#include <string>

#include "domain/dtos/vault_authentication_dto.h"
#include "infrastructure/auth/oauth2_interceptor.h"

namespace pos {

// The vault's token interceptor: the vault token travels as "X-Vault-Token",
// the vault refuses a stale token with 403, and a new token comes from a new
// user-password login.
class VaultOauth2Interceptor : public Oauth2Interceptor<VaultAuthenticationDto> {
public:
    VaultOauth2Interceptor(std::weak_ptr<HttpClient> client, std::shared_ptr<HttpClient> tokenClient,
                           ParseToken parseToken, std::shared_ptr<Oauth2Manager<VaultAuthenticationDto>> manager,
                           std::string username, std::string password);

    void onRequest(HttpRequest& request) override;

    static constexpr const char* kVaultTokenHeader = "X-Vault-Token";

    // The login path of a vault user; the name is escaped as one path segment.
    static std::string loginPath(const std::string& username);
    // The login's answer: its "auth" object as a vault login.
    static VaultAuthenticationDto readLogin(const Json& reply);

protected:
    long refusedStatus() const override { return 403; }
    std::string tokenHeader() const override { return kVaultTokenHeader; }
    std::string refreshPath() const override { return loginPath(username_); }
    Json refreshBody(const VaultAuthenticationDto& token) const override;
    VaultAuthenticationDto parseRefreshReply(const Json& reply) const override;
    void setTokenHeaders(HttpRequest& request, const VaultAuthenticationDto& token) const override;

private:
    std::string username_;
    std::string password_;
};

}  // namespace pos
