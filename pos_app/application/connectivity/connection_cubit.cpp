/*
 * Publishes the online or offline state for each connection event that differs from the one
 * before, until close() ends the subscription.
 */
#include "application/connectivity/connection_cubit.h"

namespace pos {

ConnectionCubit::ConnectionCubit(std::shared_ptr<ConnectionService> service)
    : StateHolder(ConnectionState::online()), service_(std::move(service)) {
    subscription_ = service_->observer([this](Connection c) { onConnection(c); });
}

void ConnectionCubit::close() {
    subscription_.cancel();
    closed_ = true;
}

void ConnectionCubit::onConnection(Connection connection) {
    if (closed_ || lastSeen_ == connection) return;
    lastSeen_ = connection;
    const auto next = connection == Connection::online ? ConnectionState::online() : ConnectionState::offline();
    // The holder already starts online, so a first online event equals the current state; it goes
    // through emitAlways, later ones through emit.
    if (!emitted_) {
        emitted_ = true;
        emitAlways(next);
    } else {
        emit(next);
    }
}

}  // namespace pos
