/*
 * Adapts the refresh steps of Oauth2Interceptor to a vault login: a refresh sends the stored
 * password to the user's login path instead of a refresh token. The base class sets the order: it
 * posts refreshBody(), hands the answer to parseRefreshReply(), stores the new token and calls
 * setTokenHeaders() before it sends the request again.
 */
#include "infrastructure/auth/vault_oauth2_interceptor.h"

#include "infrastructure/http/url_escape.h"

namespace pos {

// The base is initialized before the members, so loginPath() reads `username` before it is moved
// into username_.
VaultOauth2Interceptor::VaultOauth2Interceptor(std::weak_ptr<HttpClient> client,
                                               std::shared_ptr<HttpClient> tokenClient, ParseToken parseToken,
                                               std::shared_ptr<Oauth2Manager<VaultAuthenticationDto>> manager,
                                               std::string username, std::string password)
    : Oauth2Interceptor(std::move(client), std::move(tokenClient), std::move(parseToken), loginPath(username),
                        std::move(manager), "password"),
      username_(std::move(username)),
      password_(std::move(password)) {}

std::string VaultOauth2Interceptor::loginPath(const std::string& username) {
    // The name becomes one segment of the path; an unescaped "/" in it would change the path.
    return "auth/userpass/login/" + urlEscape(username);
}

// Takes the token record from the reply's "auth" map and ignores the fields around it. A missing
// or non-map "auth" throws RecordTypeError.
VaultAuthenticationDto VaultOauth2Interceptor::readLogin(const Json& reply) {
    if (!reply.is_object()) throw RecordTypeError("type error: the vault login reply is not a map");
    const auto auth = reply.find("auth");
    if (auth == reply.end() || !auth->is_object())
        throw RecordTypeError("type error: the vault login reply has no \"auth\" map");
    return fromJson<VaultAuthenticationDto>(*auth);
}

void VaultOauth2Interceptor::onRequest(HttpRequest& request) {
    const auto token = manager().current();
    // try_emplace leaves an existing header alone, so a request sent again keeps the token from
    // setTokenHeaders(). When logged out, the text "null" is sent.
    request.headers.try_emplace(kVaultTokenHeader, token ? token->accessToken() : std::string("null"));
}

Json VaultOauth2Interceptor::refreshBody(const VaultAuthenticationDto&) const { return Json{{"password", password_}}; }

// Skips the base's check that the reply is a map, so the parser must check the shape itself, as
// readLogin() does.
VaultAuthenticationDto VaultOauth2Interceptor::parseRefreshReply(const Json& reply) const {
    return parseToken()(reply);
}

void VaultOauth2Interceptor::setTokenHeaders(HttpRequest& request, const VaultAuthenticationDto& token) const {
    // Assigned rather than emplaced, because the retried request is a copy that may still carry
    // the refused token.
    request.headers[kVaultTokenHeader] = token.accessToken();
}

}  // namespace pos
