#pragma once

#include <filesystem>

namespace pos::loopback {

// Waits while the control file `stall` asks for it: the seconds it names, at
// most `mostSeconds`, or until it is removed. Without the file (or with an
// empty path) it returns at once. The stand-ins' fault controls.
void stallWhile(const std::filesystem::path& stall, int mostSeconds);

}  // namespace pos::loopback
