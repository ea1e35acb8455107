#pragma once

#include <exception>
#include <string>

#include "domain/core/database_error.h"
#include "domain/core/failure_kind.h"

namespace pos {

namespace detail {
std::string failureText(bool storedDataFailed);
}

// The catalog message a cashier sees for a failure, chosen by its kind: a
// database failure reads err_com_007, and so does a failure of one of the
// caller's `StoredDataFailure` kinds (a service's own failure that stands for
// stored data it could not read or write); any other reads
// general_error_message. The failure's own text belongs in the debug log only.
template <class... StoredDataFailure>
std::string failureMessage(const std::exception_ptr& failure) {
    return detail::failureText(isFailureOf<DatabaseError>(failure) || (isFailureOf<StoredDataFailure>(failure) || ...));
}

}  // namespace pos
