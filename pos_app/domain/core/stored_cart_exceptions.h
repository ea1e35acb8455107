#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace pos {

// A stored sale's rows do not form a cart: a row's `cart_index` lies outside
// the sale's rows or two rows share one. The sale is never rebuilt as some
// other cart.
class InvalidStoredCartIndexException : public std::runtime_error {
public:
    InvalidStoredCartIndexException(int64_t index, int64_t rows)
        : std::runtime_error("the stored cart index " + std::to_string(index) + " lies outside the sale's " +
                             std::to_string(rows) + " rows or is used twice"),
          cartIndex(index) {}
    int64_t cartIndex;
};

}  // namespace pos
