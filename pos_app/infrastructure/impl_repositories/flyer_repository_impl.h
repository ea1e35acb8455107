/*
 * Reads flyers from the database; the data source made from the constructor's connection serves
 * the query, and the object keeps no other state.
 */
#pragma once

#include "domain/repositories/flyer_repository.h"
#include "infrastructure/data_sources/local_data_sources.h"

namespace pos {

class FlyerRepositoryImpl : public FlyerRepository {
public:
    explicit FlyerRepositoryImpl(const ConnectionSource& connection) : flyers_(connection) {}

    std::vector<FlyerDto> getBetweenStartOfUseDateAndEndOfUseDate(const DateTime& day) override;

private:
    LocalFlyerDataSource flyers_;
};

}  // namespace pos
