#pragma once

#include <string>
#include <string_view>

#include "domain/core/json.h"
#include "infrastructure/tablequery/statement.h"

namespace pos {

// A list bound as one parameter: its JSON text is opened into an array on the
// server, so `column = ANY(<this>)` stays index-backed and no value enters the
// statement text. `sqlType` is the element type, always a literal of the code.
inline std::string boundList(Statement& statement, const Json& list, std::string_view sqlType) {
    return "ARRAY(SELECT jsonb_array_elements_text(" + statement.bind(list.dump()) +
           "::jsonb)::" + std::string(sqlType) + ")";
}

}  // namespace pos
