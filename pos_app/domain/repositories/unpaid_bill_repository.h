#pragma once

#include "domain/dtos/unpaid_bill_dto.h"
#include "domain/dtos/unpaid_bill_query.h"
#include "domain/repositories/table_handler_mixin.h"

namespace pos {

// The rows of the closing page's unpaid-bill list.
class UnpaidBillRepository : public TableHandlerMixin<UnpaidBillDto, UnpaidBillQuery> {};

}  // namespace pos
