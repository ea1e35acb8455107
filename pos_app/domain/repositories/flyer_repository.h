#pragma once

#include <vector>

#include "domain/core/date_time.h"
#include "domain/dtos/flyer_dto.h"

namespace pos {

class FlyerRepository {
public:
    virtual ~FlyerRepository() = default;
    // The flyers valid on the day of `day`, one per template (the lowest id).
    virtual std::vector<FlyerDto> getBetweenStartOfUseDateAndEndOfUseDate(const DateTime& day) = 0;
};

}  // namespace pos
