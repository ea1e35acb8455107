#include "support/stalling_proxy.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace pos::test {

namespace {

sockaddr_in loopback(int port) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    return addr;
}

// Moves what `from` has to `to`; false when either side has closed.
bool relay(int from, int to) {
    char buffer[16384];
    const ssize_t got = ::read(from, buffer, sizeof buffer);
    if (got <= 0) return false;
    for (ssize_t sent = 0; sent < got;) {
        // A side that has hung up must not end the test program with SIGPIPE.
        const ssize_t n = ::send(to, buffer + sent, static_cast<size_t>(got - sent), MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += n;
    }
    return true;
}

}  // namespace

StallingProxy::StallingProxy(int targetPort) : targetPort_(targetPort) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr = loopback(0);
    socklen_t length = sizeof addr;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &length) != 0 || ::listen(listener_, 16) != 0 ||
        ::pipe2(wake_, O_CLOEXEC) != 0) {
        throw std::runtime_error("the stalling proxy cannot listen");
    }
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { serve(); });
}

StallingProxy::~StallingProxy() {
    // The pipe is ours and empty, so the byte goes; were it lost, join would wait for ever.
    if (::write(wake_[1], "x", 1) != 1) std::abort();
    thread_.join();
    for (int fd : {listener_, wake_[0], wake_[1]}) ::close(fd);
}

void StallingProxy::serve() {
    struct Pair {
        int client;
        int server;
    };
    std::vector<Pair> pairs;
    for (;;) {
        std::vector<pollfd> watched = {{wake_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
        const bool stalled = stalled_;
        for (const auto& pair : pairs) {
            // While stalled nothing is read, so nothing moves and nothing closes.
            const short events = stalled ? 0 : POLLIN;
            watched.push_back({pair.client, events, 0});
            watched.push_back({pair.server, events, 0});
        }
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
        if (watched[1].revents & POLLIN) {
            const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            const sockaddr_in target = loopback(targetPort_);
            if (client >= 0 && server >= 0 &&
                ::connect(server, reinterpret_cast<const sockaddr*>(&target), sizeof target) == 0) {
                pairs.push_back({client, server});
            } else {
                if (client >= 0) ::close(client);
                if (server >= 0) ::close(server);
            }
        }
    }
    for (const auto& pair : pairs) {
        ::close(pair.client);
        ::close(pair.server);
    }
}

}  // namespace pos::test
