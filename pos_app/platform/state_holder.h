#pragma once

#include <functional>
#include <utility>

#include "platform/listeners.h"

namespace pos {

// Holds one current state value. A new state replaces the old one as a whole;
// a state equal to the current one is not published again.
template <typename State>
class StateHolder {
public:
    explicit StateHolder(State initial) : state_(std::move(initial)) {}
    virtual ~StateHolder() = default;
    StateHolder(const StateHolder&) = delete;
    StateHolder& operator=(const StateHolder&) = delete;

    const State& state() const { return state_; }

    // The listener receives every later state, not the current one.
    Subscription listen(std::function<void(const State&)> listener) { return listeners_.add(std::move(listener)); }

protected:
    void emit(State next) {
        if (next == state_) return;
        state_ = std::move(next);
        listeners_.notify(state_);
    }

    // Publishes `next` even when it equals the current state (a holder whose
    // very first state must reach its listeners).
    void emitAlways(State next) {
        state_ = std::move(next);
        listeners_.notify(state_);
    }

private:
    State state_;
    Listeners<State> listeners_;
};

}  // namespace pos
