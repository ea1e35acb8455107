#pragma once

#include "domain/core/base_query.h"

namespace pos {

// The criteria of the dashboard's register table: it has none, so every one
// equals every other and no other kind of query.
struct PosInfoQuery : BaseQuery {
    bool operator==(const BaseQuery& other) const { return dynamic_cast<const PosInfoQuery*>(&other) != nullptr; }
};

}  // namespace pos
