#pragma once

#include <exception>
#include <string>

namespace pos {

// The catalog message a cashier sees for a failure, chosen by its kind: a
// database failure reads err_com_007, any other general_error_message. The
// failure's own text belongs in the debug log only.
std::string failureMessage(std::exception_ptr failure);

}  // namespace pos
