#pragma once

#include "domain/dtos/event_dto.h"
#include "domain/dtos/event_query.h"
#include "domain/repositories/table_handler_mixin.h"

namespace pos {

// The rows of the closed-store dashboard's event table.
class EventRepository : public TableHandlerMixin<EventDto, EventQuery> {};

}  // namespace pos
