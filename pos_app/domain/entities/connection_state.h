/*
 * Holds the connection as one of two empty types in a variant, built by online() and offline() and
 * read through isOnline() or when(). Since neither type has data, two states are equal exactly
 * when they hold the same alternative.
 */
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace pos {

struct ConnectionOnline {
    bool operator==(const ConnectionOnline&) const = default;
};
struct ConnectionOffline {
    bool operator==(const ConnectionOffline&) const = default;
};

// The app-wide connection state: online or offline.
struct ConnectionState {
    // The first alternative is the default, so a ConnectionState{} made without a factory counts
    // as online.
    std::variant<ConnectionOnline, ConnectionOffline> value;

    static ConnectionState online() { return {ConnectionOnline{}}; }
    static ConnectionState offline() { return {ConnectionOffline{}}; }

    bool isOnline() const { return std::holds_alternative<ConnectionOnline>(value); }

    // Runs one of the two callbacks, never both. Their results meet in one conditional expression,
    // so they need a common type.
    template <typename OnOnline, typename OnOffline>
    auto when(OnOnline&& onOnline, OnOffline&& onOffline) const {
        return isOnline() ? std::forward<OnOnline>(onOnline)() : std::forward<OnOffline>(onOffline)();
    }

    std::string toString() const { return isOnline() ? "ConnectionState.online()" : "ConnectionState.offline()"; }

    bool operator==(const ConnectionState&) const = default;
};

}  // namespace pos
