#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "domain/core/user_exceptions.h"
#include "domain/dtos/user_dto.h"

namespace pos {

// Staff members with their role; of several roles the first decides.
class LocalUserRepository {
public:
    virtual ~LocalUserRepository() = default;
    virtual std::optional<UserDto> getById(int64_t id) = 0;
    // UserNotFoundAuthenticationException without a staff row.
    virtual UserDto getUserCode(const std::string& userCode) = 0;
    // NotFoundUserByBarCodeException without a staff row.
    virtual UserDto getUserByBarcode(const std::string& barcode) = 0;
};

}  // namespace pos
