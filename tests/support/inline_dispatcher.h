#pragma once

#include <functional>

#include "platform/dispatcher.h"

namespace pos {

// Runs each result's callback at once, on the thread that finished the job.
class InlineDispatcher final : public Dispatcher {
public:
    void dispatch(std::function<void()> callback) override { callback(); }
};

}  // namespace pos
