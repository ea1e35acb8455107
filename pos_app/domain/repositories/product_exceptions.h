#pragma once

#include <exception>

namespace pos {

// A product code or id has no live product row.
class NotFoundProductException : public std::exception {
public:
    const char* what() const noexcept override { return "product not found"; }
};

// A product has no front image, or a category code has no category row.
class NotFoundProductBackImageException : public std::exception {
public:
    const char* what() const noexcept override { return "product image or category not found"; }
};

}  // namespace pos
