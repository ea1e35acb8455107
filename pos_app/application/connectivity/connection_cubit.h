#pragma once

#include <memory>
#include <optional>

#include "application/connectivity/connection_service.h"
#include "domain/entities/connection_state.h"
#include "platform/state_holder.h"

namespace pos {

// The app-wide connection state. Starts online whatever the real connection
// and follows the change events from then on; repeated equal events change
// nothing.
class ConnectionCubit : public StateHolder<ConnectionState> {
public:
    explicit ConnectionCubit(std::shared_ptr<ConnectionService> service);
    ~ConnectionCubit() override { close(); }

    // Ends the subscription; nothing is published afterwards.
    void close();

private:
    void onConnection(Connection connection);

    std::shared_ptr<ConnectionService> service_;
    Subscription subscription_;
    std::optional<Connection> lastSeen_;
    bool emitted_ = false;
    bool closed_ = false;
};

}  // namespace pos
