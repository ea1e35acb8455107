#pragma once

#include <atomic>
#include <string>
#include <thread>

#include "support/loopback_listener.h"

namespace pos::test {

// A TCP relay on 127.0.0.1 in front of another port, for a server that goes
// silent: while stalled it keeps every connection open and passes no byte
// either way, as a peer behind a dead link would. Cut, it closes the
// connections open at that moment without passing what is pending, as a
// link that drops; later connections pass again.
class StallingProxy {
public:
    explicit StallingProxy(int targetPort);
    ~StallingProxy();
    StallingProxy(const StallingProxy&) = delete;
    StallingProxy& operator=(const StallingProxy&) = delete;

    int port() const { return listener_.port(); }
    void stall() { stalled_ = true; }
    void resume() { stalled_ = false; }
    void cut() { cut_ = true; }

private:
    void serve();

    int targetPort_;
    LoopbackListener listener_{"the stalling proxy"};
    std::atomic<bool> stalled_{false};
    std::atomic<bool> cut_{false};
    std::thread thread_;
};

}  // namespace pos::test
