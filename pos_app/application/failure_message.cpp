#include "application/failure_message.h"

#include "domain/core/database_error.h"
#include "domain/core/failure_kind.h"
#include "generated/s.h"

namespace pos {

std::string failureMessage(std::exception_ptr failure) {
    if (isFailureOf<DatabaseError>(failure)) return S::current().err_com_007();
    return S::current().general_error_message();
}

}  // namespace pos
