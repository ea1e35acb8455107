/*
 * Checks staff codes and finds the user recorded on the register. The checks run from cheapest to
 * most specific, each ending in its own exception; a code that passes is then compared with the
 * register's recorded user.
 */
#include "application/auth/user_service.h"

#include <exception>

#include "domain/utils/code_length.h"
#include "domain/utils/japan_text/code_points.h"
#include "generated/s.h"
#include "platform/debug_log.h"

namespace pos {

std::pair<UserDto, bool> UserService::verifyByCode(const std::string& code, bool verifyRole) {
    if (CodePoints(code).count() != CodeLength::staff) throw NotFoundUserByBarCodeException(S::current().err_pos_004());
    UserDto user = users_->getUserCode(code);
    if (user.blockedRM.value_or(false)) throw UserBlockAuthenticationException(S::current().err_pos_003());
    if (verifyRole && user.roleTypeRM.value_or("") != kSettingsRole) {
        throw UserNotPermissionAuthenticationException(S::current().err_pos_008());
    }
    // Before start-up has made the register row nobody is recorded on it.
    const auto pos = registers_->getCurrent();
    // A missing user id becomes -1. A recorded user that cannot be read counts as none, so the
    // login still succeeds with the flag true.
    const auto current = pos ? getById(pos->userIdRM.value_or(-1)) : std::nullopt;
    if (current && current->userCodeRM.value_or("") == user.userCodeRM.value_or("")) return {*current, false};
    return {user, true};
}

// A missing register row throws here, outside the catch in getById.
std::optional<UserDto> UserService::getCurrent() { return getById(registers_->requireCurrent().userIdRM.value_or(-1)); }

std::optional<UserDto> UserService::getById(int64_t id) {
    try {
        return users_->getById(id);
    } catch (const std::exception& e) {
        debugLog()->error("Error fetching user by ID: {}", e.what());
        return std::nullopt;
    }
}

}  // namespace pos
