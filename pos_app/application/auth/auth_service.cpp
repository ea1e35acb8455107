#include "application/auth/auth_service.h"

#include <exception>

#include "application/auth/empty_data_authentication_exception.h"
#include "platform/debug_log.h"
#include "platform/write_key.h"

namespace pos {

namespace {

constexpr const char* kOpening = AuthService::kUnsettledOpeningKind;

}  // namespace

void AuthService::recordKeptLogin(const UserDto& user, UnsettledWrites& unsettled) {
    std::string key = newWriteKey();
    if (const auto kept = unsettled.of(kOpening)) {
        const int64_t keptUser = kept->data.value("user_id", int64_t{-1});
        if (keptUser == user.id()) {
            key = kept->key;
        } else {
            const bool stored = loginRecorded(kept->key, keptUser);
            debugLog()->warn("login: the kept login {} of user {} was {}", kept->key, keptUser,
                             stored ? "stored" : "not stored");
            unsettled.settle(kept->key);
        }
    }
    // The user's id, never the code: the preferences keep no credential.
    unsettled.sendKept({kOpening, key, Json{{"user_id", user.id()}}}, [&] { recordLogin(user, key); });
}

AuthenticationDto AuthService::authenticate(const std::string& code, UnsettledWrites& unsettled) {
    try {
        const UserDto user = s_.users->verifyByCode(code, false).first;
        // The staff check refuses an empty code first; kept for a check that would not.
        if (code.empty()) throw EmptyDataAuthenticationException();
        recordKeptLogin(user, unsettled);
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
