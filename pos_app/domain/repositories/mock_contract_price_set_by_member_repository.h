#pragma once

#include "domain/repositories/contract_price_member_repository.h"

namespace pos {

// Demonstration contract prices, generated once.
class MockContractPriceSetByMemberRepository : public ContractPriceMemberRepository {};

}  // namespace pos
