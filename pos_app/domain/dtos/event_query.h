#pragma once

#include "domain/core/base_query.h"

namespace pos {

// The criteria of the event table: it has none, so every one equals every
// other and no other kind of query.
struct EventQuery : BaseQuery {
    bool operator==(const BaseQuery& other) const { return dynamic_cast<const EventQuery*>(&other) != nullptr; }
};

}  // namespace pos
