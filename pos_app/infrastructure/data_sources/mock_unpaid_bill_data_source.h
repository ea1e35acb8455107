#pragma once

#include <vector>

#include "domain/dtos/unpaid_bill_dto.h"
#include "infrastructure/data_sources/base_mock.h"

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
