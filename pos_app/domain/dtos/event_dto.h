#pragma once

#include <cstdint>
#include <string>

#include "domain/core/record.h"

namespace pos {

// A row of the closed-store dashboard's event table; demonstration data only.
struct EventDto {
    int64_t idRM = 0;
    std::string eventNameRM{};

    static constexpr auto columns() {
        return std::tuple{field("id", &EventDto::idRM), field("eventName", &EventDto::eventNameRM)};
    }

    Json getRows() const { return Json{{"index", "No"}, {"eventName", eventNameRM}}; }
};

}  // namespace pos
