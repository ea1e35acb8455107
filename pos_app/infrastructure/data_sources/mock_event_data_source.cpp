/*
 * Fills one event row with fresh random values each time generate() is called.
 */
#include "infrastructure/data_sources/mock_event_data_source.h"

namespace pos {

EventDto MockEventDataSource::generate() {
    EventDto row;
    row.idRM = faker().integer(0, 999);
    row.eventNameRM = faker().currencyName();
    return row;
}

}  // namespace pos
