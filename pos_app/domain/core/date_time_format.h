#pragma once

#include <string>
#include <string_view>

#include "domain/core/date_time.h"

namespace pos {

struct DateTimeFormat {
    // Formats with a numeric pattern: yyyy (yy), MM (M), dd (d), HH (H), mm (m),
    // ss (s); other characters stand as they are, text in single quotes is
    // literal. Throws std::invalid_argument for any other pattern letter.
    static std::string format(const DateTime& value, std::string_view pattern);
};

}  // namespace pos
