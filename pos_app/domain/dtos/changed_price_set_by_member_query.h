#pragma once

#include "domain/core/base_query.h"

namespace pos {

// The criteria of the member dialog of changed prices; it holds nothing.
struct ChangedPriceSetByMemberQuery : BaseQuery {
    bool operator==(const ChangedPriceSetByMemberQuery&) const { return true; }
};

}  // namespace pos
