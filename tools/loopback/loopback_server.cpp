/*
 * Runs an HTTP or HTTPS server on a background thread and keeps a record of the requests that
 * reach its handlers. Handlers run on the server's threads while callers read the record from
 * their own, so a mutex guards it. The port is known once start() has bound it, so URLs are built
 * after that. Two helpers supply ports that misbehave on purpose, for clients that must cope with
 * silence or refusal.
 */
#include "loopback/loopback_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace pos::loopback {

LoopbackServer::LoopbackServer() : server_(std::make_unique<httplib::Server>()) {}

LoopbackServer::LoopbackServer(const std::string& certFile, const std::string& keyFile, const std::string& clientCaFile)
    : server_(std::make_unique<httplib::SSLServer>(certFile.c_str(), keyFile.c_str(),
                                                   clientCaFile.empty() ? nullptr : clientCaFile.c_str())),
      tls_(true) {
    // The server's constructor does not throw on an unusable certificate or key; it reports it
    // here.
    if (!server_->is_valid()) throw std::runtime_error("the TLS loopback server could not load its certificate");
}

LoopbackServer::~LoopbackServer() { stop(); }

void LoopbackServer::on(const std::string& method, const std::string& pattern, httplib::Server::Handler handler) {
    auto recording = [this, handler = std::move(handler)](const httplib::Request& req, httplib::Response& res) {
        // Recorded before the handler runs, so a request shows up even while its answer is
        // delayed. The lock ends with this block, so a slow handler does not hold up readers of
        // the record.
        if (recording_) {
            std::lock_guard lock(mutex_);
            seen_.push_back(SeenRequest{req.method, req.target, req.headers, req.body, req.remote_port});
        }
        handler(req, res);
    };
    if (method == "POST") {
        server_->Post(pattern, recording);
    } else {
        server_->Get(pattern, recording);
    }
}

void LoopbackServer::start() {
    // An answer goes out at once instead of waiting on the client's delayed
    // acknowledgement of the request (some 40 ms a reply on loopback).
    server_->set_tcp_nodelay(true);
    server_->set_read_timeout(5, 0);
    server_->set_write_timeout(5, 0);
    server_->set_keep_alive_timeout(keepAliveSeconds_);
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("the loopback server could not bind 127.0.0.1");
    // Binding came first, so the port is fixed before the thread starts; this call blocks until
    // stop().
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!server_->is_running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void LoopbackServer::stop() {
    // The check makes stop() harmless before start() or when repeated, as when the destructor
    // follows an explicit stop.
    if (thread_.joinable()) {
        server_->stop();
        thread_.join();
    }
}

std::string LoopbackServer::baseUrl(const std::string& prefix) const {
    return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + "/" + prefix;
}

std::vector<SeenRequest> LoopbackServer::requests() const {
    std::lock_guard lock(mutex_);
    return seen_;
}

size_t LoopbackServer::count(const std::string& target) const {
    std::lock_guard lock(mutex_);
    size_t n = 0;
    // The whole target is compared, query included: "/a?x=1" does not count towards "/a".
    for (const auto& r : seen_) n += r.target == target ? 1 : 0;
    return n;
}

namespace {

int boundSocket(sockaddr_in& addr) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("socket failed");
    addr = {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port; getsockname then writes the choice back into
    // addr, in network byte order.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd);
        throw std::runtime_error("bind failed");
    }
    return fd;
}

}  // namespace

SilentPort::SilentPort() {
    sockaddr_in addr{};
    fd_ = boundSocket(addr);
    port_ = ntohs(addr.sin_port);
    // Nothing calls accept: the kernel completes connections from the backlog, so a client
    // connects and then waits for an answer.
    if (::listen(fd_, 16) != 0) throw std::runtime_error("listen failed");
}

SilentPort::~SilentPort() {
    if (fd_ >= 0) ::close(fd_);
}

int closedPort() {
    sockaddr_in addr{};
    const int fd = boundSocket(addr);
    const int port = ntohs(addr.sin_port);
    ::close(fd);  // bound, never listened: connections are refused
    return port;
}

}  // namespace pos::loopback
