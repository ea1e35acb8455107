/*
 * Opens a listening socket on the loopback address with a pipe beside it, and joins each accepted
 * client to a fresh connection to a target port. The listener owns its socket and pipe, while a
 * joined pair of sockets passes to the caller, who must close both.
 */
#include "support/loopback_listener.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <stdexcept>

namespace pos::test {
namespace {

sockaddr_in loopback(int port) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    return addr;
}

}  // namespace

LoopbackListener::LoopbackListener(const std::string& what) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr = loopback(0);
    socklen_t length = sizeof addr;
    // Binding to port 0 lets the system choose a free port, and getsockname writes that choice
    // back into `addr`, from where `port_` is read.
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &length) != 0 || ::listen(listener_, 16) != 0 ||
        ::pipe2(wake_, O_CLOEXEC) != 0) {
        // A constructor that throws gets no destructor call, so what was opened is closed here;
        // descriptors never opened are still -1.
        for (int fd : {listener_, wake_[0], wake_[1]}) {
            if (fd >= 0) ::close(fd);
        }
        throw std::runtime_error(what + " cannot listen");
    }
    port_ = ntohs(addr.sin_port);
}

LoopbackListener::~LoopbackListener() {
    for (int fd : {listener_, wake_[0], wake_[1]}) ::close(fd);
}

void LoopbackListener::wake() {
    [[maybe_unused]] const ssize_t woken = ::write(wake_[1], "x", 1);  // the loop wakes on any byte
}

std::optional<LoopbackListener::Pair> LoopbackListener::accept(int targetPort, bool refuse) const {
    const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) return std::nullopt;
    // With -1 the connection is skipped and the shared failure path below closes the client.
    const int server = refuse ? -1 : ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in target = loopback(targetPort);
    if (server >= 0 && ::connect(server, reinterpret_cast<const sockaddr*>(&target), sizeof target) == 0) {
        return Pair{client, server};
    }
    ::close(client);
    if (server >= 0) ::close(server);
    return std::nullopt;
}

bool sendAll(int to, const char* data, std::size_t size) {
    for (std::size_t sent = 0; sent < size;) {
        // A send may take only part: after 300 of 1000 bytes, the next one starts at offset 300
        // with 700 left.
        const ssize_t n = ::send(to, data + sent, size - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace pos::test
