#pragma once

#include <cstddef>

namespace pos {

// The lengths, in characters, by which a scanned or typed code tells what it
// is. Each has one name here; the scan dispatch and the login use these.
struct CodeLength {
    static constexpr std::size_t ean8 = 8;     // a product's short barcode
    static constexpr std::size_t upcA = 12;    // a product's UPC barcode
    static constexpr std::size_t ean13 = 13;   // a product's JAN barcode
    static constexpr std::size_t staff = 15;   // a staff card
    static constexpr std::size_t coupon = 17;  // a coupon, told apart before the dispatch
    static constexpr std::size_t member = 20;  // a member card
};

}  // namespace pos
