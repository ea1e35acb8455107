#pragma once

#include "platform/service_registry.h"

namespace pos {

// Binds the services of a sale's end, each a lazily created single instance:
// check-out, the store server's coupon check and issue, the rollback, the
// sale history (order details, a member's sales, revenue statistics), held
// carts, and the ReceiptDataSource that start-up hands to the receipt
// printing. Runs after ServiceRegistration (it takes PosService,
// StoreService, the Clock and the DeviceInfo from it); ConnectionService and
// the repositories are start-up's to register.
struct SaleServiceRegistration {
    static void initialize(ServiceRegistry& registry);
};

}  // namespace pos
