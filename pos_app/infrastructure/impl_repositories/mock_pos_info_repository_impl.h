/*
 * Serves sample register summaries through the shared mock table and also as a plain list.
 */
#pragma once

#include "domain/repositories/mock_pos_info_repository.h"
#include "infrastructure/data_sources/mock_pos_info_data_source.h"
#include "infrastructure/impl_repositories/mock_table_repository.h"

namespace pos {

// Six random register summaries, counted as ten.
class MockPosInfoRepositoryImpl final : public MockTableRepository<MockPosInfoRepository, PosInfoDto, PosInfoQuery> {
public:
    explicit MockPosInfoRepositoryImpl(MockPosInfoDataSource source = MockPosInfoDataSource{})
        : MockTableRepository(generateRows(source, 6), 10) {}

    // Returns a copy of the same six rows that the paged reads give, so changing it leaves the
    // repository as it was.
    std::vector<PosInfoDto> getAll() override { return rows(); }
};

}  // namespace pos
