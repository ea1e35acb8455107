#pragma once

#include "domain/dtos/pos_info_dto.h"
#include "infrastructure/data_sources/base_mock.h"

namespace pos {

// Random register summaries for the closed-store dashboard.
class MockPosInfoDataSource final : public BaseMock<PosInfoDto> {
public:
    using BaseMock::BaseMock;
    PosInfoDto generate() override;
};

}  // namespace pos
