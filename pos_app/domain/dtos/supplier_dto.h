#pragma once

#include "domain/core/json.h"

namespace pos {

// A supplier of the sale report's drop-down; it holds nothing yet.
struct SupplierDto {
    Json toJson() const { return Json::object(); }
};

}  // namespace pos
