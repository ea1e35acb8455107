/*
 * Discards a register's newest held cart through the repository by looking up its header and
 * removing it by id.
 */
#include "application/auth/repository_held_cart_discarder.h"

#include "platform/debug_log.h"

namespace pos {

bool RepositoryHeldCartDiscarder::discardNewest(const std::string& posId) {
    const auto newest = heldCarts_->get(posId);
    if (!newest) return false;
    heldCarts_->remove(newest->id());
    debugLog()->debug("held cart {} discarded", newest->id());
    return true;
}

}  // namespace pos
