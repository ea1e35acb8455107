#pragma once

#include "domain/core/base_query.h"

namespace pos {

// The criteria of the unpaid-bill list: it has none, so every one equals
// every other and no other kind of query.
struct UnpaidBillQuery : BaseQuery {
    bool operator==(const BaseQuery& other) const { return dynamic_cast<const UnpaidBillQuery*>(&other) != nullptr; }
};

}  // namespace pos
