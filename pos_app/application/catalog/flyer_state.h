#pragma once

#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "application/outcome.h"
#include "domain/dtos/flyer_dto.h"
#include "domain/dtos/flyer_template.h"

namespace pos {

// A flyer as the dialog offers it: one record object per read, so two flyers
// are the same only when they are the same object.
using Flyer = std::shared_ptr<const FlyerDto>;

// The flyer dialog's state. Flyers compare by identity, the lists in order.
namespace flyer_state {

struct Initial {
    bool operator==(const Initial&) const = default;
};
// The flyers are being read, or the choice is being applied.
struct Loading {
    bool operator==(const Loading&) const = default;
};
// Reading the flyers failed: the outcome holds the catalog message.
struct Failure {
    Outcome outcome;
    bool operator==(const Failure&) const = default;
};
// Today's flyer of each template in use (a template without one has no
// entry, or none), and the flyers chosen so far in the order chosen.
struct Loaded {
    std::map<FlyerTemplate, Flyer> flyers;
    std::vector<Flyer> chosenFlyers;
    bool operator==(const Loaded&) const = default;

    // The flyer of `which`; none when it has none.
    Flyer flyerOf(FlyerTemplate which) const;
    bool isChosen(const Flyer& flyer) const;
};
// The choice was applied: the dialog closes with it.
struct Finished {
    std::vector<Flyer> chosenFlyers;
    bool operator==(const Finished&) const = default;
};

}  // namespace flyer_state

using FlyerState = std::variant<flyer_state::Initial, flyer_state::Loading, flyer_state::Failure, flyer_state::Loaded,
                                flyer_state::Finished>;

// "FlyerState.loaded(flyers: {a: FLY0001}, chosenFlyers: [FLY0001])", for test failures and the debug log.
std::ostream& operator<<(std::ostream& out, const FlyerState& state);

}  // namespace pos
