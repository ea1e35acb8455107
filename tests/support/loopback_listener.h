#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace pos::test {

// The listening end of a test relay: a socket on 127.0.0.1 at a port the
// system picks, and a pipe that wakes the relay's polling thread to stop.
class LoopbackListener {
public:
    // `what` names the relay in the failure to listen.
    explicit LoopbackListener(const std::string& what);
    ~LoopbackListener();
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    int fd() const { return listener_; }
    int port() const { return port_; }
    // Readable once `wake` was called.
    int wakeFd() const { return wake_[0]; }
    void wake();

    struct Pair {
        int client;
        int server;
    };
    // The waiting client joined to a new connection to `targetPort`; none
    // (the client closed) when that connection fails or `refuse` is set.
    std::optional<Pair> accept(int targetPort, bool refuse = false) const;

private:
    int listener_ = -1;
    int port_ = 0;
    int wake_[2] = {-1, -1};
};

// Writes all of `data` to a socket; false once the peer is gone (never SIGPIPE).
bool sendAll(int to, const char* data, std::size_t size);

}  // namespace pos::test
