#pragma once

#include "domain/repositories/table_handler_mixin.h"
#include "infrastructure/dtos/event_dto.h"
#include "infrastructure/dtos/event_query.h"

namespace pos {

// The rows of the closed-store dashboard's event table.
class EventRepository : public TableHandlerMixin<EventDto, EventQuery> {};

}  // namespace pos
