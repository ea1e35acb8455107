#pragma once

namespace pos {

// The window frame's service. It has no operations: the window is sized and
// shown by the program's start, and the service is only registered.
class WindowsHandlerService {};

}  // namespace pos
