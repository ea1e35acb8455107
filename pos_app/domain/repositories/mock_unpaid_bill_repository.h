#pragma once

#include "domain/repositories/unpaid_bill_repository.h"

namespace pos {

// Demonstration unpaid bills and their total, generated once.
class MockUnpaidBillRepository : public UnpaidBillRepository {};

}  // namespace pos
