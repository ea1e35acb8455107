#pragma once

#include <optional>

#include "application/register/local_service.h"
#include "domain/dtos/authentication_dto.h"

namespace pos {

// The cashier's login kept in the preferences store. One that cannot be read
// counts as none (it is logged, never shown): a start-up must not stop on it.
std::optional<AuthenticationDto> readSavedLogin(const LocalService& local);

}  // namespace pos
