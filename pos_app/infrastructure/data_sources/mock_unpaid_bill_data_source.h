#pragma once

#include <vector>

#include "infrastructure/data_sources/base_mock.h"
#include "infrastructure/dtos/unpaid_bill_dto.h"

namespace pos {

// Random unpaid bills for the closing page.
class MockUnpaidBillDataSource final : public BaseMock<UnpaidBillDto> {
public:
    using BaseMock::BaseMock;
    UnpaidBillDto generate() override;
    // Five bills, then a row "Total" (id 0) whose amount is their sum.
    std::vector<UnpaidBillDto> getAll();
};

}  // namespace pos
