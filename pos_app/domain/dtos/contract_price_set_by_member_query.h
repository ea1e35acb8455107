#pragma once

#include "domain/core/base_query.h"

namespace pos {

// The criteria of the member dialog of contract prices; it holds nothing.
struct ContractPriceSetByMemberQuery : BaseQuery {
    bool operator==(const ContractPriceSetByMemberQuery&) const { return true; }
};

}  // namespace pos
