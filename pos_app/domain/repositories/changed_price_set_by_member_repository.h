#pragma once

#include "domain/dtos/changed_price_set_by_member_dto.h"
#include "domain/dtos/changed_price_set_by_member_query.h"
#include "domain/repositories/table_handler_mixin.h"

namespace pos {

// The rows of the member dialog of changed prices.
class ChangedPriceSetByMemberRepository
    : public TableHandlerMixin<ChangedPriceSetByMemberDto, ChangedPriceSetByMemberQuery> {};

}  // namespace pos
