/*
 * Serves sample member price changes through the shared mock table, which keeps the rows made at
 * construction.
 */
#pragma once

#include "domain/repositories/mock_changed_price_set_by_member_repository.h"
#include "infrastructure/data_sources/mock_changed_price_set_by_member_data_source.h"
#include "infrastructure/impl_repositories/mock_table_repository.h"

namespace pos {

// Ten random prices changed for members.
class MockChangedPriceSetByMemberRepositoryImpl final
    : public MockTableRepository<MockChangedPriceSetByMemberRepository, ChangedPriceSetByMemberDto,
                                 ChangedPriceSetByMemberQuery> {
public:
    // The source is taken by value because generateRows needs a modifiable object, and it is no
    // longer needed once the rows are made.
    explicit MockChangedPriceSetByMemberRepositoryImpl(
        MockChangedPriceSetByMemberDataSource source = MockChangedPriceSetByMemberDataSource{})
        : MockTableRepository(generateRows(source, 10), 10) {}
};

}  // namespace pos
