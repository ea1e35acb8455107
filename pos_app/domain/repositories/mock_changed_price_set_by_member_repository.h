#pragma once

#include "domain/repositories/changed_price_set_by_member_repository.h"

namespace pos {

// Demonstration changed prices, generated once.
class MockChangedPriceSetByMemberRepository : public ChangedPriceSetByMemberRepository {};

}  // namespace pos
