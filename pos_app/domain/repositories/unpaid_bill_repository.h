#pragma once

#include "domain/repositories/table_handler_mixin.h"
#include "infrastructure/dtos/unpaid_bill_dto.h"
#include "infrastructure/dtos/unpaid_bill_query.h"

namespace pos {

// The rows of the closing page's unpaid-bill list.
class UnpaidBillRepository : public TableHandlerMixin<UnpaidBillDto, UnpaidBillQuery> {};

}  // namespace pos
