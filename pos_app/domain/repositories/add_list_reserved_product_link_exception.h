#pragma once

#include <exception>

namespace pos {

// The product rows of a held cart were not stored; none of them was.
class AddListReservedProductLinkException : public std::exception {
public:
    const char* what() const noexcept override { return "the held cart's product rows were not stored"; }
};

}  // namespace pos
