#pragma once

#include "domain/repositories/roles_repository.h"

namespace pos {

class RolesRepositoryImpl final : public RolesRepository {};

}  // namespace pos
