#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "support/loopback_listener.h"

namespace pos::test {

// A TCP relay on 127.0.0.1 in front of the test PostgreSQL, for a connection
// that ends at the worst moment of a unit of work. Told to, it cuts the next
// COMMIT that a client sends through it, closing both sides of that
// connection: `commitLost` keeps the COMMIT from the server (the server rolls
// the unit back), `answerLost` passes it on, waits until the server has
// answered it and drops the answer (the unit is stored, the client cannot
// know), and `commitLate` closes the client's side at once and passes the
// COMMIT on only a while later, as a packet held up on the way (the unit is
// stored after the client has given up on it). While refusing, it closes
// every new connection at once, as a database that is still away. Told to
// drop, it closes the connection at the client's next bytes without passing
// them on, as a session that ended just as the client sent to it: nothing of
// the end waited in the client's socket before it sent.
//
// It reads the protocol in the clear: clients connect with `conninfo`, which
// turns TLS and GSS encryption off.
class CommitCuttingRelay {
public:
    enum class Cut { none, commitLost, answerLost, commitLate };

    explicit CommitCuttingRelay(int targetPort);
    // A relay to the test server of PGPORT; throws when the tests run without one.
    static std::unique_ptr<CommitCuttingRelay> toTestServer();
    ~CommitCuttingRelay();
    CommitCuttingRelay(const CommitCuttingRelay&) = delete;
    CommitCuttingRelay& operator=(const CommitCuttingRelay&) = delete;

    int port() const { return listener_.port(); }
    // A libpq connection string to `database` through the relay.
    std::string conninfo(const std::string& database) const;

    void cutNextCommit(Cut how) { cut_ = how; }
    void refuseConnections(bool refuse) { refusing_ = refuse; }
    void dropAtNextRequest() { dropping_ = true; }
    // COMMITs cut and requests dropped so far, each once its connection is closed.
    int cuts() const { return cuts_; }
    // The connections it relays now. One the server ended is closed once all
    // the server sent (its goodbye) has been passed on to the client.
    int openConnections() const { return open_; }

private:
    struct Pair;
    static constexpr std::chrono::milliseconds kLateBy{300};

    void serve();
    bool fromClient(Pair& pair);
    bool fromServer(Pair& pair);

    int targetPort_;
    LoopbackListener listener_{"the relay"};
    std::atomic<Cut> cut_{Cut::none};
    std::atomic<bool> refusing_{false};
    std::atomic<bool> dropping_{false};
    std::atomic<int> cuts_{0};
    std::atomic<int> open_{0};
    std::thread thread_;
};

}  // namespace pos::test
