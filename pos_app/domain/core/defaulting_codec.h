#pragma once

#include <string_view>

#include "domain/core/json.h"
#include "domain/core/value_codec.h"

namespace pos {

// A value that reads as a fixed default when the key is absent or null, and
// is written as held: field("count", &R::countRM, OrDefault<int64_t>{0}).
template <typename T>
struct OrDefault {
    T fallback{};

    T read(const Json& v, std::string_view key) const {
        if (v.is_null()) return fallback;
        return ValueCodec<T>{}.read(v, key);
    }
    Json write(const T& value) const { return ValueCodec<T>{}.write(value); }
};

}  // namespace pos
