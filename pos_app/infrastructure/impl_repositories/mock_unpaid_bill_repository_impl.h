#pragma once

#include "domain/repositories/mock_unpaid_bill_repository.h"
#include "infrastructure/data_sources/mock_unpaid_bill_data_source.h"
#include "infrastructure/impl_repositories/mock_table_repository.h"

namespace pos {

// Five random bills and their total row, counted as twenty.
class MockUnpaidBillRepositoryImpl final
    : public MockTableRepository<MockUnpaidBillRepository, UnpaidBillDto, UnpaidBillQuery> {
public:
    explicit MockUnpaidBillRepositoryImpl(MockUnpaidBillDataSource source = MockUnpaidBillDataSource{})
        : MockTableRepository(source.getAll(), 20) {}
};

}  // namespace pos
