#include "application/auth/auth_service.h"

#include <exception>

#include "application/auth/empty_data_authentication_exception.h"
#include "platform/debug_log.h"

namespace pos {

AuthenticationDto AuthService::authenticate(const std::string& code, const std::string& key) {
    try {
        const UserDto user = s_.users->verifyByCode(code, false).first;
        // The staff check refuses an empty code first; kept for a check that would not.
        if (code.empty()) throw EmptyDataAuthenticationException();
        recordLogin(user, key);
        AuthenticationDto token = login(code);
        saveLogin(token);
        debugLog()->info("authenticate: cashier changed to user {}", user.id());
        return token;
    } catch (const AuthenticationException&) {
        throw;
    } catch (const std::exception& e) {
        debugLog()->error("authenticate failed: {}", e.what());
        throw;
    }
}

void AuthService::recordLogin(const UserDto& user, const std::string& key) {
    const int64_t userId = user.id();
    s_.registers->addUserInfo(PosService::UserInfo{.userId = userId});
    const PosDto pos = s_.registers->requireCurrent();
    const StoreDto store = s_.stores->getCurrent();
    s_.activityLogs->update(pos.idRM, store.idRM.value_or(-1), userId, key);
}

void AuthService::saveLogin(const AuthenticationDto& login) {
    s_.local->saveAuth(login);
    // The manager's change action saves it once more; the copy it keeps is the current login.
    s_.loginTokens->add(login);
}

}  // namespace pos
