/*
 * Looks up a person's newest revenue statistic of one type through a single data source, giving
 * none when no row matches.
 */
#pragma once

#include "domain/repositories/local_revenue_stat_repository.h"
#include "infrastructure/data_sources/local_data_sources.h"

namespace pos {

class LocalRevenueStatRepositoryImpl : public LocalRevenueStatRepository {
public:
    explicit LocalRevenueStatRepositoryImpl(const ConnectionSource& connection) : dataSource_(connection) {}

    std::optional<RevenueStatDto> getByUserId(RevenueType type, int64_t userId) override;
    void createDB() override;

private:
    LocalRevenueStatDataSource dataSource_;
};

}  // namespace pos
