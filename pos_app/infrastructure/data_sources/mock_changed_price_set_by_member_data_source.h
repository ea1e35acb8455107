#pragma once

#include "domain/dtos/changed_price_set_by_member_dto.h"
#include "infrastructure/data_sources/base_mock.h"

namespace pos {

// Random prices changed for members, for the member dialog.
class MockChangedPriceSetByMemberDataSource final : public BaseMock<ChangedPriceSetByMemberDto> {
public:
    using BaseMock::BaseMock;
    ChangedPriceSetByMemberDto generate() override;
};

}  // namespace pos
