/*
 * Takes its whole behaviour from MockContractRepository and adds nothing.
 */
#pragma once

#include "domain/repositories/mock_contract_repository.h"

namespace pos {

class MockContractRepositoryImpl final : public MockContractRepository {};

}  // namespace pos
