/*
 * Accepts a request for a new order and does nothing with it.
 */
#pragma once

#include "domain/repositories/remote_order_repository.h"

namespace pos {

class RemoteOrderRepositoryImpl final : public RemoteOrderRepository {
public:
    void createNewOrder() override {}
};

}  // namespace pos
