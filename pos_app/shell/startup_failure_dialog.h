#pragma once

#include <functional>

#include "startup/startup_failure.h"

class QMessageBox;
class QWidget;

namespace pos {

// Tells the person at the register why the register did not start, in a
// message box of its own (the application's screens never started), and
// runs `closed` once it is dismissed; the program then ends.
QMessageBox* openStartupFailure(const StartupFailure& failure, std::function<void()> closed);

}  // namespace pos
