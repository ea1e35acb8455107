#pragma once

#include <vector>

#include "domain/dtos/pos_info_dto.h"
#include "domain/dtos/pos_info_query.h"
#include "domain/repositories/table_handler_mixin.h"

namespace pos {

// The register summaries of the closed-store dashboard.
class PosInfoRepository : public TableHandlerMixin<PosInfoDto, PosInfoQuery> {
public:
    virtual std::vector<PosInfoDto> getAll() = 0;
};

}  // namespace pos
