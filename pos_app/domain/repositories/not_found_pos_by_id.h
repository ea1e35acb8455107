#pragma once

#include <exception>

namespace pos {

// A register id without a row, or a register row that could not be read.
class NotFoundPosById : public std::exception {
public:
    const char* what() const noexcept override { return "register not found"; }
};

}  // namespace pos
