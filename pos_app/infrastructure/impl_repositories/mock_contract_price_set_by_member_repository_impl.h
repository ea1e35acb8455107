/*
 * Serves sample member contract prices through the shared mock table, so pages and queries all get
 * the same rows.
 */
#pragma once

#include "domain/repositories/mock_contract_price_set_by_member_repository.h"
#include "infrastructure/data_sources/mock_contract_price_set_by_member_data_source.h"
#include "infrastructure/impl_repositories/mock_table_repository.h"

namespace pos {

// Ten random contract prices set for members.
class MockContractPriceSetByMemberRepositoryImpl final
    : public MockTableRepository<MockContractPriceSetByMemberRepository, ContractPriceSetByMemberDto,
                                 ContractPriceSetByMemberQuery> {
public:
    // Rows are generated before the base is built, from a by-value source that generateRows can
    // modify. The second 10 is the reported count.
    explicit MockContractPriceSetByMemberRepositoryImpl(
        MockContractPriceSetByMemberDataSource source = MockContractPriceSetByMemberDataSource{})
        : MockTableRepository(generateRows(source, 10), 10) {}
};

}  // namespace pos
