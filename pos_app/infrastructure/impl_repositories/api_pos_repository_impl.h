/*
 * A final class that adds nothing to the ApiPosRepository it inherits.
 */
#pragma once

#include "domain/repositories/api_pos_repository.h"

namespace pos {

class ApiPosRepositoryImpl final : public ApiPosRepository {};

}  // namespace pos
