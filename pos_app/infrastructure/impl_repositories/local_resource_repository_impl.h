/*
 * Adds nothing to its base class and cannot be derived from.
 */
#pragma once

#include "domain/repositories/local_resource_repository.h"

namespace pos {

class LocalResourceRepositoryImpl final : public LocalResourceRepository {};

}  // namespace pos
