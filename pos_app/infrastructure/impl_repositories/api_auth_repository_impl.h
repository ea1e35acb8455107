/*
 * A final class that adds nothing to the ApiAuthRepository it inherits.
 */
#pragma once

#include "domain/repositories/api_auth_repository.h"

namespace pos {

class ApiAuthRepositoryImpl final : public ApiAuthRepository {};

}  // namespace pos
