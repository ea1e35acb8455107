#pragma once

#include <exception>

namespace pos {

// The lines of an order were not stored; none of them was.
class AddListOrderProductLinkException : public std::exception {
public:
    const char* what() const noexcept override { return "the order lines were not stored"; }
};

}  // namespace pos
