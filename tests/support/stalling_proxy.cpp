/*
 * Relays bytes between clients and the target port on one thread, which the constructor starts and
 * the destructor ends. That thread alone keeps the socket pairs: each round it polls them, applies
 * the cut and stall flags, forwards what is ready, then accepts at most one new pair. Setting a
 * flag does not wake the poll.
 */
#include "support/stalling_proxy.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace pos::test {

namespace {

// Moves what `from` has to `to`; false when either side has closed.
bool relay(int from, int to) {
    char buffer[16384];
    // Called once poll has reported `from`; end of stream (0) and an error (-1) both count as
    // closed.
    const ssize_t got = ::read(from, buffer, sizeof buffer);
    return got > 0 && sendAll(to, buffer, static_cast<size_t>(got));
}

}  // namespace

StallingProxy::StallingProxy(int targetPort) : targetPort_(targetPort) {
    thread_ = std::thread([this] { serve(); });
}

StallingProxy::~StallingProxy() {
    // Without the wake the loop would keep running and the join would hang.
    listener_.wake();
    thread_.join();
}
void StallingProxy::serve() {
    using Pair = LoopbackListener::Pair;
    std::vector<Pair> pairs;
    for (;;) {
        std::vector<pollfd> watched = {{listener_.wakeFd(), POLLIN, 0}, {listener_.fd(), POLLIN, 0}};
        const bool stalled = stalled_;
        for (const auto& pair : pairs) {
            // While stalled nothing is read, so nothing moves and nothing closes.
            const short events = stalled ? 0 : POLLIN;
            watched.push_back({pair.client, events, 0});
            watched.push_back({pair.server, events, 0});
        }
        // The 20 ms limit lets a flag change be noticed while no socket stirs.
        if (::poll(watched.data(), watched.size(), 20) < 0 && errno != EINTR) break;
        if (watched[0].revents) break;
        // Read again: a server stalls or cuts before it writes what must not pass.
        if (cut_.exchange(false)) {
            for (const auto& pair : pairs) {
                ::close(pair.client);
                ::close(pair.server);
            }
            pairs.clear();
        } else if (!stalled_) {
            std::vector<Pair> open;
            for (size_t i = 0; i < pairs.size(); ++i) {
                // Two entries precede the pairs, so pair 0 sits at 2 and 3, pair 1 at 4 and 5.
                const auto& client = watched[2 + 2 * i];
                const auto& server = watched[3 + 2 * i];
                bool alive = true;
                if (client.revents) alive = relay(pairs[i].client, pairs[i].server);
                if (alive && server.revents) alive = relay(pairs[i].server, pairs[i].client);
                if (alive) {
                    open.push_back(pairs[i]);
                } else {
                    ::close(pairs[i].client);
                    ::close(pairs[i].server);
                }
            }
            pairs = std::move(open);
        }
        // Comes last because a pair added before the relaying would have no entry in `watched`.
        if (watched[1].revents & POLLIN) {
            if (const auto pair = listener_.accept(targetPort_)) pairs.push_back(*pair);
        }
    }
    for (const auto& pair : pairs) {
        ::close(pair.client);
        ::close(pair.server);
    }
}

}  // namespace pos::test
