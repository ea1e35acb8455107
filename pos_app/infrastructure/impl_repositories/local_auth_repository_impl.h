#pragma once

#include "domain/repositories/local_auth_repository.h"

namespace pos {

// The login token is the verified staff code itself; no server is asked.
class LocalAuthRepositoryImpl final : public LocalAuthRepository {
public:
    AuthenticationDto generateAccessToken(const std::string& staffCode) override {
        return AuthenticationDto{.authTokenRM = staffCode, .userIdRM = staffCode};
    }
};

}  // namespace pos
