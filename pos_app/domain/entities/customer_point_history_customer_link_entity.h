#pragma once

namespace pos {

// A row of `customer_point_histories_customer_links`. The table is created
// with the schema, but the register reads and writes none of its rows.
struct CustomerPointHistoryCustomerLinkEntity {};

}  // namespace pos
