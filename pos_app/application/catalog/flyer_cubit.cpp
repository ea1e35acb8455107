/*
 * Drives the flyer dialog from reading the flyers to handing over the choice. The read is queued,
 * runs on the worker and comes back as a loaded or failure state. Clicks then replace the loaded
 * state with a changed copy, and applying passes through loading to finished. The choice lives
 * only in the state, so the methods that change or apply it do nothing unless it is loaded.
 */
#include "application/catalog/flyer_cubit.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <stdexcept>
#include <utility>

#include "application/failure_message.h"
#include "platform/debug_log.h"

namespace pos {

FlyerCubit::FlyerCubit(std::shared_ptr<GetFlyerService> flyers, BackgroundCalls calls, Delay delay)
    : StateHolder(flyer_state::Initial{}),
      flyers_(std::move(flyers)),
      calls_(std::move(calls)),
      delay_(std::move(delay)) {
    init();
}

void FlyerCubit::init() {
    operations_.enqueue(
        "flyers",
        [this](const OperationQueue::Handle& op) {
            emit(flyer_state::Loading{});
            // The job captures its own pointer to the service, so the worker does not reach into
            // the holder.
            calls_.run(
                [flyers = flyers_] {
                    std::map<FlyerTemplate, Flyer> byTemplate;
                    for (auto& [which, flyer] : flyers->getAvailableFlyers()) {
                        // The first flyer of a template is kept; emplace ignores a later one with
                        // the same key.
                        byTemplate.emplace(which, std::make_shared<const FlyerDto>(std::move(flyer)));
                    }
                    return byTemplate;
                },
                op.finish([this](const std::map<FlyerTemplate, Flyer>& byTemplate) {
                    emit(flyer_state::Loaded{byTemplate, {}});
                }),
                op.failure());
        },
        [this](std::exception_ptr error) {
            debugLog()->error("the flyer dialog could not read the flyers: {}", describeFailure(error));
            // The outcome is kept between reads, so each failure builds on the serial of the one
            // before.
            outcome_ = outcome_.next(failureMessage<GetFlyerException>(error));
            emit(flyer_state::Failure{outcome_});
        });
}

void FlyerCubit::onClick(const Flyer& flyer) {
    const auto* loaded = std::get_if<flyer_state::Loaded>(&state());
    if (!loaded || !flyer) return;
    if (loaded->isChosen(flyer)) {
        remove(flyer);
    } else {
        select(flyer);
    }
}

void FlyerCubit::select(const Flyer& flyer) {
    const auto* loaded = std::get_if<flyer_state::Loaded>(&state());
    if (!loaded) return;
    debugLog()->info("flyer dialog: flyer {} chosen", flyer ? flyer->codeRM : std::string());
    flyer_state::Loaded next = *loaded;
    // Nothing here checks for duplicates; onClick does that before it calls.
    next.chosenFlyers.push_back(flyer);
    emit(std::move(next));
}

void FlyerCubit::remove(const Flyer& flyer) {
    const auto* loaded = std::get_if<flyer_state::Loaded>(&state());
    if (!loaded) return;
    debugLog()->info("flyer dialog: flyer {} no longer chosen", flyer ? flyer->codeRM : std::string());
    flyer_state::Loaded next = *loaded;
    // Matches by identity and takes out the first match only; the others keep their order.
    const auto found = std::find(next.chosenFlyers.begin(), next.chosenFlyers.end(), flyer);
    if (found != next.chosenFlyers.end()) next.chosenFlyers.erase(found);
    emit(std::move(next));
}

void FlyerCubit::apply() {
    const auto* loaded = std::get_if<flyer_state::Loaded>(&state());
    if (!loaded) return;
    // Copied before the loading state replaces the one `loaded` points into; the copy also
    // restores the choice if applying fails.
    const flyer_state::Loaded before = *loaded;
    emit(flyer_state::Loading{});
    delay_(kApplyWait, [this, before] {
        try {
            std::vector<Flyer> chosen;
            std::copy_if(before.chosenFlyers.begin(), before.chosenFlyers.end(), std::back_inserter(chosen),
                         [](const Flyer& flyer) { return flyer != nullptr; });
            emit(flyer_state::Finished{std::move(chosen)});
        } catch (...) {
            debugLog()->error("the flyer choice could not be applied: {}", describeFailure(std::current_exception()));
            emit(before);
        }
    });
}

}  // namespace pos
