#pragma once

#include "infrastructure/data_sources/base_mock.h"
#include "infrastructure/dtos/changed_price_set_by_member_dto.h"

namespace pos {

// Random prices changed for members, for the member dialog.
class MockChangedPriceSetByMemberDataSource final : public BaseMock<ChangedPriceSetByMemberDto> {
public:
    using BaseMock::BaseMock;
    ChangedPriceSetByMemberDto generate() override;
};

}  // namespace pos
