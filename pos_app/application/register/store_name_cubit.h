#pragma once

#include <memory>
#include <string>

#include "application/background_calls.h"
#include "application/outcome.h"
#include "application/register/store_service.h"
#include "platform/operation_queue.h"
#include "platform/state_holder.h"

namespace pos {

// The name of the register's store, as the app bars show it.
struct StoreNameState {
    // Empty until it is read, and after a read that failed.
    std::string name;
    Outcome outcome;

    bool operator==(const StoreNameState&) const = default;
};

// Reads the name of the register's store once, when it is made; a failure
// is logged and told by the outcome, and the name stays empty.
class StoreNameCubit : public StateHolder<StoreNameState> {
public:
    struct Services {
        std::shared_ptr<StoreService> stores;
    };

    // Starts reading at once.
    StoreNameCubit(Services services, BackgroundCalls calls);

private:
    void read();

    Services services_;
    BackgroundCalls calls_;
    // Last: closed first, so no read comes back into a holder being taken apart.
    OperationQueue operations_;
};

}  // namespace pos
