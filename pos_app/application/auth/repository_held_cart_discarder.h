#pragma once

#include <memory>

#include "application/auth/held_cart_discarder.h"
#include "domain/repositories/local_reserved_repository.h"

namespace pos {

// Discards over the held-cart headers: the lines go with their header by the
// table's cascading keys.
class RepositoryHeldCartDiscarder final : public HeldCartDiscarder {
public:
    explicit RepositoryHeldCartDiscarder(std::shared_ptr<LocalReservedRepository> heldCarts)
        : heldCarts_(std::move(heldCarts)) {}

    bool discardNewest(const std::string& posId) override;

private:
    std::shared_ptr<LocalReservedRepository> heldCarts_;
};

}  // namespace pos
