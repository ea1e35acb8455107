#pragma once

#include "presentation/navigator/route_settings.h"

namespace pos {

// The option number a "LoginPage" route must carry. Any other argument is a
// programming error of the code that pushed it: std::invalid_argument.
int requireOptionNumber(const RouteSettings& settings);

}  // namespace pos
