#pragma once

namespace pos {

// An element of the closed-store dashboard's week revenue chart, whose data
// is always empty.
struct RevenueEntity {};

}  // namespace pos
