#pragma once

#include <exception>

namespace pos {

// No stored order has the requested id, or reading it failed.
class NotFoundByOrderUuid : public std::exception {
public:
    const char* what() const noexcept override { return "no stored order has that id"; }
};

}  // namespace pos
