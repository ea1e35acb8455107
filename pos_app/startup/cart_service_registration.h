#pragma once

#include "platform/service_registry.h"

namespace pos {

// Binds the cart and coupon services, each as a lazily created single
// instance. ApplyCouponService takes the coupon repositories, StoreService
// and the Clock from the registry at its first lookup.
struct CartServiceRegistration {
    static void initialize(ServiceRegistry& registry);
};

}  // namespace pos
