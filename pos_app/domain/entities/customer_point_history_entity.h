#pragma once

namespace pos {

// A row of `customer_point_histories`. The table is created with the schema,
// but the register reads and writes none of its rows.
struct CustomerPointHistoryEntity {};

}  // namespace pos
