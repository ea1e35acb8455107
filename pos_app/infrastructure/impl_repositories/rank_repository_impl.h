/*
 * Reads the whole rank table and returns it sorted by key, highest first.
 */
#pragma once

#include <algorithm>

#include "domain/repositories/rank_repository.h"
#include "infrastructure/data_sources/local_data_sources.h"

namespace pos {

class RankRepositoryImpl : public RankRepository {
public:
    explicit RankRepositoryImpl(const ConnectionSource& connection) : ranks_(connection) {}

    std::vector<RankDto> getAllRanks() override {
        auto ranks = ranks_.read(Query(ranks_.columns()));
        // The query asks for no order, so the sorting happens here. Ranks with equal keys stay in
        // the order they were read.
        std::stable_sort(ranks.begin(), ranks.end(),
                         [](const RankDto& a, const RankDto& b) { return a.key() > b.key(); });
        return ranks;
    }

private:
    LocalRanksDataSource ranks_;
};

}  // namespace pos
