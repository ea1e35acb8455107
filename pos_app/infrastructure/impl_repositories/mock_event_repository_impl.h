/*
 * Serves sample events through the shared mock table.
 */
#pragma once

#include "domain/repositories/mock_event_repository.h"
#include "infrastructure/data_sources/mock_event_data_source.h"
#include "infrastructure/impl_repositories/mock_table_repository.h"

namespace pos {

// Ten random events, counted as twenty.
class MockEventRepositoryImpl final : public MockTableRepository<MockEventRepository, EventDto, EventQuery> {
public:
    // The reported count is separate from the rows: a caller is told 20, yet each page returns the
    // same 10.
    explicit MockEventRepositoryImpl(MockEventDataSource source = MockEventDataSource{})
        : MockTableRepository(generateRows(source, 10), 20) {}
};

}  // namespace pos
