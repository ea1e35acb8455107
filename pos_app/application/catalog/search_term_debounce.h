#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace pos {

// Holds a typed search term back until typing pauses: each term waits kQuiet
// and is let through only when no newer term came meanwhile, so a burst of
// keys gives one search, for the last term. The wait is a timer of the
// screen's on the UI loop; a wait that ends after the debounce has gone does
// nothing.
class SearchTermDebounce {
public:
    using Delay = std::function<void(std::chrono::milliseconds wait, std::function<void()> then)>;
    static constexpr std::chrono::milliseconds kQuiet{50};

    SearchTermDebounce(Delay delay, std::function<void(const std::string& term)> settled)
        : delay_(std::move(delay)), settled_(std::move(settled)) {}

    void push(std::string term) {
        const uint64_t mine = ++generation_;
        latest_ = std::move(term);
        delay_(kQuiet, [this, alive = std::weak_ptr<const int>(alive_), mine] {
            if (alive.expired() || mine != generation_) return;
            settled_(latest_);
        });
    }

private:
    Delay delay_;
    std::function<void(const std::string&)> settled_;
    std::string latest_;
    uint64_t generation_ = 0;
    std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
};

}  // namespace pos
