#pragma once

#include "infrastructure/data_sources/base_mock.h"
#include "infrastructure/dtos/pos_info_dto.h"

namespace pos {

// Random register summaries for the closed-store dashboard.
class MockPosInfoDataSource final : public BaseMock<PosInfoDto> {
public:
    using BaseMock::BaseMock;
    PosInfoDto generate() override;
};

}  // namespace pos
