#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "application/background_calls.h"
#include "application/catalog/flyer_state.h"
#include "application/catalog/get_flyer_service.h"
#include "platform/operation_queue.h"
#include "platform/state_holder.h"

namespace pos {

// The flyer dialog's holder: it reads today's flyers when made, lets the
// cashier switch each template's flyer on and off, and applies the choice.
// It lives as long as the dialog, so every opening starts afresh.
class FlyerCubit : public StateHolder<FlyerState> {
public:
    // Runs `then` on the UI loop once `wait` has passed (the dialog's timer).
    using Delay = std::function<void(std::chrono::milliseconds wait, std::function<void()> then)>;

    static constexpr std::chrono::milliseconds kApplyWait{1000};

    // Starts reading the flyers at once: `loading`, then `loaded` or `failure`.
    FlyerCubit(std::shared_ptr<GetFlyerService> flyers, BackgroundCalls calls, Delay delay);

    void init();
    // Only while loaded: a chosen flyer is removed, another appended.
    void onClick(const Flyer& flyer);
    void select(const Flyer& flyer);
    void remove(const Flyer& flyer);
    // Only while loaded: `loading` for kApplyWait, then `finished` with the
    // chosen flyers (none left out) in the order chosen. Elsewhere (a second
    // press during the wait) nothing.
    void apply();

private:
    std::shared_ptr<GetFlyerService> flyers_;
    BackgroundCalls calls_;
    Delay delay_;
    // How the last read ended, for the next failure's serial.
    Outcome outcome_;
    // Last: closed first, so no step comes back into a holder being taken apart.
    OperationQueue operations_;
};

}  // namespace pos
