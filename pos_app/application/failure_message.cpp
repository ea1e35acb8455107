/*
 * Picks the catalog text for failureMessage, reading the current S at each call.
 */
#include "application/failure_message.h"

#include "generated/s.h"

namespace pos {

namespace detail {

std::string failureText(bool storedDataFailed) {
    return storedDataFailed ? S::current().err_com_007() : S::current().general_error_message();
}

}  // namespace detail

}  // namespace pos
