#pragma once

#include "domain/dtos/contract_price_set_by_member_dto.h"
#include "domain/dtos/contract_price_set_by_member_query.h"
#include "domain/repositories/table_handler_mixin.h"

namespace pos {

// The rows of the member dialog of contract prices.
class ContractPriceMemberRepository
    : public TableHandlerMixin<ContractPriceSetByMemberDto, ContractPriceSetByMemberQuery> {};

}  // namespace pos
