#pragma once

#include <httplib.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace pos::loopback {

// What a loopback server received.
struct SeenRequest {
    std::string method;
    std::string target;  // as sent, still escaped
    httplib::Headers headers;
    std::string body;
    int remotePort = 0;  // the client's end: requests over one connection share it

    std::string header(const std::string& name) const {
        const auto it = headers.find(name);
        return it == headers.end() ? std::string("<absent>") : it->second;
    }
};

// A cpp-httplib server on 127.0.0.1 and a free port, plain or with TLS. Add
// handlers with `on` before `start()`; each request they receive is recorded
// unless recording is off. The tests' fake servers and the local stand-ins of
// `make run` are built on it.
class LoopbackServer {
public:
    LoopbackServer();
    // TLS with the given PEM files; with a client CA, a client certificate is required.
    LoopbackServer(const std::string& certFile, const std::string& keyFile, const std::string& clientCaFile = {});
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // `method` is "GET" or "POST"; `pattern` is a path regular expression.
    void on(const std::string& method, const std::string& pattern, httplib::Server::Handler handler);
    // A server that runs for long keeps no record (requests carry passwords).
    void setRecording(bool on) { recording_ = on; }
    // How long an idle client connection is kept open; stop() waits that long
    // for a client that keeps its connection.
    void setKeepAliveSeconds(int seconds) { keepAliveSeconds_ = seconds; }
    void start();
    void stop();

    // "http://127.0.0.1:port/" (or https) followed by `prefix`.
    std::string baseUrl(const std::string& prefix = "") const;
    int port() const { return port_; }
    std::vector<SeenRequest> requests() const;
    size_t count(const std::string& target) const;

private:
    std::unique_ptr<httplib::Server> server_;
    bool tls_ = false;
    bool recording_ = true;
    int port_ = 0;
    int keepAliveSeconds_ = 5;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<SeenRequest> seen_;
};

// A port on 127.0.0.1 that accepts connections and never answers.
class SilentPort {
public:
    SilentPort();
    ~SilentPort();
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// A port on 127.0.0.1 where nothing listens.
int closedPort();

}  // namespace pos::loopback
