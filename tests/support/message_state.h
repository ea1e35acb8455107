#pragma once

#include <mutex>

#include "generated/message_registry.h"
#include "generated/s.h"

namespace pos::test {

// The messages' process-wide state, which a test puts back as it was before
// the first load: no current instance, no catalog, "en_US" the default locale.
class MessageState {
public:
    static void reset() {
        S::current_.store(nullptr);
        MessageRegistry& registry = MessageRegistry::instance();
        std::lock_guard lock(registry.mutex_);
        registry.defaultLocale_ = "en_US";
        registry.catalogs_.reset();
        registry.lastName_.reset();
        registry.lastCatalog_ = nullptr;
    }
};

}  // namespace pos::test
