#pragma once

#include "domain/dtos/contract_price_set_by_member_dto.h"
#include "infrastructure/data_sources/base_mock.h"

namespace pos {

// Random contract prices set for members, for the member dialog.
class MockContractPriceSetByMemberDataSource final : public BaseMock<ContractPriceSetByMemberDto> {
public:
    using BaseMock::BaseMock;
    ContractPriceSetByMemberDto generate() override;
};

}  // namespace pos
