#pragma once

#include "platform/service_registry.h"

namespace pos {

// Binds the repositories that the data layer registers itself, each as a
// lazily created single instance: nothing is made until its first lookup.
// The store server's HTTP client must be registered before the remote coupon
// repository is first looked up.
struct RepositoryRegistration {
    static constexpr const char* kEnterMoney = "enter_money";
    static void initialize(ServiceRegistry& registry);
};

}  // namespace pos
