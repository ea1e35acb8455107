#pragma once

#include "domain/core/json.h"

namespace pos {

// A sample employee for the sale report's employee choice; every one is the
// same placeholder.
struct EmployeeDto {
    static constexpr const char* id = "-1";
    static constexpr const char* name = "name";

    Json toJson() const { return Json{{"id", id}, {"name", name}}; }
};

}  // namespace pos
