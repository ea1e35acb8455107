#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace pos {

// How a holder's last piece of work ended, as its page shows it. Every end
// takes the next serial, so a failure equal to the one before is still news
// and a page that remembers the serial it has shown shows each failure once.
// `failure` is the catalog message the page shows; empty when the work ended
// well (or before any ended).
struct Outcome {
    uint64_t serial = 0;
    std::string failure;

    bool failed() const { return !failure.empty(); }
    // The end after this one: well with no message, else failed with it.
    Outcome next(std::string message = {}) const { return Outcome{serial + 1, std::move(message)}; }
    // The same end with nothing left to show: no failure, and no news.
    Outcome cleared() const { return Outcome{serial, {}}; }

    bool operator==(const Outcome&) const = default;
};

}  // namespace pos
