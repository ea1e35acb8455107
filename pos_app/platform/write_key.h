#pragma once

#include <string>

namespace pos {

// A fresh random UUID (version 4) in its text form: the key a write carries
// so that a lost answer can be settled by looking the key up.
std::string newWriteKey();

}  // namespace pos
