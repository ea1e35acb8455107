#include "application/failure_message.h"

#include "domain/core/database_error.h"
#include "generated/s.h"

namespace pos {

std::string failureMessage(std::exception_ptr failure) {
    if (!failure) return S::current().general_error_message();
    try {
        std::rethrow_exception(failure);
    } catch (const DatabaseError&) {
        return S::current().err_com_007();
    } catch (...) {
        return S::current().general_error_message();
    }
}

}  // namespace pos
