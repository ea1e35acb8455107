/*
 * Adds no member of its own to LocalContractRepository and cannot be derived from.
 */
#pragma once

#include "domain/repositories/local_contract_repository.h"

namespace pos {

class LocalContractRepositoryImpl final : public LocalContractRepository {};

}  // namespace pos
