#pragma once

#include <functional>
#include <optional>
#include <utility>

#include "platform/listeners.h"

namespace pos {

// A subject that keeps its latest value and replays it to each new listener.
template <typename T>
class Latest {
public:
    Latest() = default;
    explicit Latest(T initial) : value_(std::move(initial)) {}

    void add(T value) {
        value_ = std::move(value);
        listeners_.notify(*value_);
    }

    const std::optional<T>& value() const { return value_; }
    bool hasValue() const { return value_.has_value(); }

    Subscription listen(std::function<void(const T&)> listener) {
        if (value_) listener(*value_);
        return listeners_.add(std::move(listener));
    }

private:
    std::optional<T> value_;
    Listeners<T> listeners_;
};

}  // namespace pos
