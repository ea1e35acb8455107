/*
 * A final class that adds nothing to the ApiContractRepository it inherits.
 */
#pragma once

#include "domain/repositories/api_contract_repository.h"

namespace pos {

class ApiContractRepositoryImpl final : public ApiContractRepository {};

}  // namespace pos
