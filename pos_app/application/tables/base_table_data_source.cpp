/*
 * Gets a failure's text by rethrowing it; a null pointer or a non-standard exception gives the
 * fixed phrase.
 */
#include "application/tables/base_table_data_source.h"

namespace pos {

std::string describeTableFailure(std::exception_ptr failure) {
    try {
        if (failure) std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {}
    return "an unknown failure";
}

}  // namespace pos
