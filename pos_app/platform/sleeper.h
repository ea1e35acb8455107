#pragma once

#include <chrono>
#include <thread>

namespace pos {

// Every deliberate wait of the program goes through here, so tests can
// record the waits instead of sitting through them.
class Sleeper {
public:
    virtual ~Sleeper() = default;
    virtual void sleep(std::chrono::milliseconds duration) = 0;
};

class ThreadSleeper final : public Sleeper {
public:
    void sleep(std::chrono::milliseconds duration) override { std::this_thread::sleep_for(duration); }
};

}  // namespace pos
