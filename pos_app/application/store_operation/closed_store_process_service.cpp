/*
 * Passes the repository's summaries through; a failure is nested in the new exception, so the
 * original can still be unwrapped.
 */
#include "application/store_operation/closed_store_process_service.h"

#include <exception>
#include <string>

namespace pos {

std::vector<PosInfoDto> ClosedStoreProcessService::getPosInfo() {
    try {
        return registers_->getAll();
    } catch (const std::exception& e) {
        std::throw_with_nested(std::runtime_error(std::string("Failed to fetch sale data: ") + e.what()));
    }
}

}  // namespace pos
