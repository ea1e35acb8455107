#pragma once

#include <string>

#include "domain/core/state_error.h"

namespace pos {

// A write that belongs to a register was asked for without the register's
// id: refused before anything is stored, since no register could find the
// rows again.
class MissingRegisterIdError : public StateError {
public:
    explicit MissingRegisterIdError(const std::string& operation)
        : StateError(operation + " needs the register's id; nothing was stored") {}
};

}  // namespace pos
