#pragma once

#include <string>
#include <string_view>

namespace pos {

// Percent-encodes everything but the unreserved characters, so a value can
// stand as one segment of a URL path; "." and ".." are encoded too.
std::string urlEscape(std::string_view text);

}  // namespace pos
