#pragma once

#include <nlohmann/json.hpp>

namespace pos {

// The map a record is read from and written to: a database row, a cached
// preferences value or a server body. Ordered, so a record's keys keep the
// order the record declares them in.
using Json = nlohmann::ordered_json;

}  // namespace pos
