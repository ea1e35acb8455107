#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "application/register/pos_service.h"
#include "domain/dtos/user_dto.h"
#include "domain/repositories/local_user_repository.h"

namespace pos {

// Staff codes typed or scanned at login, and the staff user recorded on the
// register. A staff code is a credential: it never reaches a log line.
class UserService {
public:
    // The role that may open the settings.
    static constexpr const char* kSettingsRole = "ROLE3";

    UserService(std::shared_ptr<LocalUserRepository> users, std::shared_ptr<PosService> registers)
        : users_(std::move(users)), registers_(std::move(registers)) {}

    // The staff user of a code, checked in this order, each failure carrying
    // its text in the current language:
    //   not CodeLength::staff characters  NotFoundUserByBarCodeException (err_pos_004), no lookup
    //   no staff user                     UserNotFoundAuthenticationException (err_pos_005)
    //   blocked                           UserBlockAuthenticationException (err_pos_003)
    //   `verifyRole` and not ROLE3        UserNotPermissionAuthenticationException (err_pos_008)
    // The flag is false when the code is that of the user already recorded on
    // the register (then that record is answered), true otherwise.
    std::pair<UserDto, bool> verifyByCode(const std::string& code, bool verifyRole = false);

    // The user recorded on the register row; none when there is no such user.
    // StateError("No element") when the machine has no register row.
    std::optional<UserDto> getCurrent();
    // None when there is no such user or it cannot be read (logged).
    std::optional<UserDto> getById(int64_t id);

private:
    std::shared_ptr<LocalUserRepository> users_;
    std::shared_ptr<PosService> registers_;
};

}  // namespace pos
