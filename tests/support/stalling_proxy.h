#pragma once

#include <atomic>
#include <string>
#include <thread>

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

    int port() const { return port_; }
    void stall() { stalled_ = true; }
    void resume() { stalled_ = false; }
    void cut() { cut_ = true; }

private:
    void serve();

    int targetPort_;
    int listener_ = -1;
    int port_ = 0;
    int wake_[2] = {-1, -1};
    std::atomic<bool> stalled_{false};
    std::atomic<bool> cut_{false};
    std::thread thread_;
};

}  // namespace pos::test
