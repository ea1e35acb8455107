#pragma once

#include <memory>
#include <vector>

#include "domain/dtos/rank_dto.h"
#include "domain/repositories/rank_repository.h"

namespace pos {

class RankService {
public:
    explicit RankService(std::shared_ptr<RankRepository> ranks) : ranks_(std::move(ranks)) {}

    // Every rank, highest key first, those without a key last.
    std::vector<RankDto> getAllRanks() { return ranks_->getAllRanks(); }

private:
    std::shared_ptr<RankRepository> ranks_;
};

}  // namespace pos
