/*
 * Adds no member of its own to CloseProcessRepository and cannot be derived from.
 */
#pragma once

#include "domain/repositories/close_process_repository.h"

namespace pos {

class CloseProcessRepositoryImpl final : public CloseProcessRepository {};

}  // namespace pos
