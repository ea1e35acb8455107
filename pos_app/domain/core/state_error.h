#pragma once

#include <stdexcept>

namespace pos {

// An operation called in a state where it cannot run: an insert without rows,
// a required row that is not there ("No element").
class StateError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

}  // namespace pos
