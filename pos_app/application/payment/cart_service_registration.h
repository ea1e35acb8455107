#pragma once

#include "application/payment/apply_coupon_service.h"
#include "platform/service_registry.h"

namespace pos {

// Binds the cart and coupon services, each as a lazily created single
// instance. ApplyCouponService takes the coupon repositories and the Clock
// from the registry at its first lookup, and reads the register's store
// through `currentStore`.
struct CartServiceRegistration {
    static void initialize(ServiceRegistry& registry, ApplyCouponService::CurrentStore currentStore);
};

}  // namespace pos
