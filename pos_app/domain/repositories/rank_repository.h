#pragma once

#include <vector>

#include "domain/dtos/rank_dto.h"

namespace pos {

class RankRepository {
public:
    virtual ~RankRepository() = default;
    // Highest key first; a rank without key last.
    virtual std::vector<RankDto> getAllRanks() = 0;
};

}  // namespace pos
