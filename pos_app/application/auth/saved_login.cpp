#include "application/auth/saved_login.h"

#include <exception>

#include "platform/debug_log.h"

namespace pos {

std::optional<AuthenticationDto> readSavedLogin(const LocalService& local) {
    try {
        return local.getAuthenticationDto();
    } catch (const std::exception& e) {
        // The failure names the key, never the stored text.
        debugLog()->warn("the saved login cannot be read and counts as none: {}", e.what());
        return std::nullopt;
    }
}

}  // namespace pos
