/*
 * Builds the log texts of the two login records, passing each secret through presence() so that a
 * line tells whether it was there and no more. The lease and renewal flag are printed as they are.
 */
#include <string_view>

#include "domain/dtos/authentication_dto.h"
#include "domain/dtos/vault_authentication_dto.h"

namespace pos {
namespace {

// Whether a secret was there, never its value.
std::string presence(std::string_view secret) { return secret.empty() ? "<empty>" : "<masked>"; }

}  // namespace

std::string AuthenticationDto::describe() const {
    return "AuthenticationDto(authToken: " + presence(authTokenRM) + ", userId: " + presence(userIdRM) + ")";
}

std::string VaultAuthenticationDto::describe() const {
    // An absent token prints null and an empty one prints <empty>, so the two cases stay apart in
    // the log.
    return "VaultAuthenticationDto(client_token: " + (clientTokenRM ? presence(*clientTokenRM) : std::string("null")) +
           ", lease_duration: " + (leaseDurationRM ? std::to_string(*leaseDurationRM) : std::string("null")) +
           ", renewable: " + (renewableRM ? (*renewableRM ? "true" : "false") : "null") + ")";
}

}  // namespace pos
