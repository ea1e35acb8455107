#pragma once

#include <stdexcept>
#include <string>

namespace pos {

// An operation a row source declares but does not serve.
class NotImplementedError : public std::logic_error {
public:
    explicit NotImplementedError(const std::string& operation) : std::logic_error(operation + " is not implemented") {}
};

}  // namespace pos
