#pragma once

#include "domain/repositories/event_repository.h"

namespace pos {

// Demonstration events, generated once.
class MockEventRepository : public EventRepository {};

}  // namespace pos
