/*
 * Extracts an int from a route's argument, or throws naming the route.
 */
#include "presentation/navigator/route_arguments.h"

#include <limits>
#include <stdexcept>

namespace pos {

int requireOptionNumber(const RouteSettings& settings) {
    const int type = settings.argument.typeId();
    // The stored type is checked first because QVariant would also convert text: the string "3" is
    // refused.
    const bool integral = type == QMetaType::Int || type == QMetaType::UInt || type == QMetaType::LongLong ||
                          type == QMetaType::ULongLong;
    if (integral) {
        bool fits = false;
        const qlonglong value = settings.argument.toLongLong(&fits);
        // A 64-bit 3000000000 converts but exceeds the int maximum of 2147483647, so it falls
        // through to the throw.
        if (fits && value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()) {
            return static_cast<int>(value);
        }
    }
    throw std::invalid_argument("the route " + settings.name.toStdString() + " needs an option number");
}

}  // namespace pos
