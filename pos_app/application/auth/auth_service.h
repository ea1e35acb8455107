#pragma once

#include <memory>
#include <string>

#include "application/auth/user_service.h"
#include "application/register/activity_logs_service.h"
#include "application/register/local_service.h"
#include "application/register/pos_service.h"
#include "application/register/store_service.h"
#include "application/unsettled_writes.h"
#include "domain/dtos/authentication_dto.h"
#include "domain/dtos/user_dto.h"
#include "domain/repositories/local_auth_repository.h"
#include "domain/repositories/token_holder.h"

namespace pos {

// The steps of a staff login that touch the database and the saved login.
// Synchronous: the state holders run them on the store worker. A staff code
// is a credential: it never reaches a log line; the user's id does.
class AuthService {
public:
    using LoginTokens = TokenHolder<AuthenticationDto>;

    struct Services {
        std::shared_ptr<LocalAuthRepository> tokens;
        std::shared_ptr<LocalService> local;
        std::shared_ptr<PosService> registers;
        std::shared_ptr<UserService> users;
        std::shared_ptr<ActivityLogsService> activityLogs;
        std::shared_ptr<StoreService> stores;
        std::shared_ptr<LoginTokens> loginTokens;
    };

    explicit AuthService(Services services) : s_(std::move(services)) {}

    // The login token of a verified staff code.
    AuthenticationDto login(const std::string& code) { return s_.tokens->generateAccessToken(code); }

    // The user of a login restored at start-up: a record without values.
    UserDto profile() const { return UserDto{}; }

    // The cashier change in the middle of a sale: checks the code (without the
    // role check), records the user on the register and in the activity log,
    // then saves the new login and answers it. Failures of the staff check
    // reach the caller as they are; other failures are logged first. The
    // working period is recorded as recordKeptLogin does.
    AuthenticationDto authenticate(const std::string& code, UnsettledWrites& unsettled);

    // The user on the register's row and a working period in the register's
    // activity log. Fails without a register row or without its store.
    // `key` (a new one when empty) settles the period as
    // ActivityLogsService::update does: a caller told
    // WriteOutcomeUnknownException sends the same key with the next try.
    void recordLogin(const UserDto& user, const std::string& key = {});
    // The kind under which a login's working period of unknown outcome is kept.
    static constexpr const char* kUnsettledOpeningKind = "opening";
    // recordLogin, kept by the register (`unsettled`) while its outcome is
    // unknown, with its key and the user: the same user's next login, by the
    // login form or a staff card, even after a restart, sends that key again;
    // another user's kept login is settled first by a look-up.
    void recordKeptLogin(const UserDto& user, UnsettledWrites& unsettled);
    // Whether the login of `key` for `userId` was recorded;
    // WriteOutcomeUnknownException when that cannot be read.
    bool loginRecorded(const std::string& key, int64_t userId) { return s_.activityLogs->loginStored(key, userId); }

    // Keeps `login` as the cashier's saved and current login.
    void saveLogin(const AuthenticationDto& login);

private:
    Services s_;
};

}  // namespace pos
