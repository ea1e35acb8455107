#pragma once

#include <string>

#include "domain/dtos/authentication_dto.h"

namespace pos {

// Issues the login token once the staff member has been verified.
class LocalAuthRepository {
public:
    virtual ~LocalAuthRepository() = default;
    virtual AuthenticationDto generateAccessToken(const std::string& staffCode) = 0;
};

}  // namespace pos
