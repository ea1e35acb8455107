/*
 * Formats the two ends of a date range with the same day pattern and joins them, start first,
 * dropping the time of day.
 */
#pragma once

#include <string>

#include "domain/core/date_time.h"
#include "domain/core/date_time_format.h"

namespace pos {

struct TimeRangeTextField {
    // "yyyy-MM-dd  ~ yyyy-MM-dd"
    static std::string formatInCell(const DateTimeRange& range) {
        return DateTimeFormat::format(range.start, "yyyy-MM-dd") + "  ~ " +
               DateTimeFormat::format(range.end, "yyyy-MM-dd");
    }
};

}  // namespace pos
