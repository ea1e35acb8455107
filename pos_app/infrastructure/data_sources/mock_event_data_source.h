#pragma once

#include "domain/dtos/event_dto.h"
#include "infrastructure/data_sources/base_mock.h"

namespace pos {

// Random events for the closed-store dashboard.
class MockEventDataSource final : public BaseMock<EventDto> {
public:
    using BaseMock::BaseMock;
    EventDto generate() override;
};

}  // namespace pos
