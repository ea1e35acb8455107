#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/cups_print_server.h"

namespace pos::test {

// A TCP listener on 127.0.0.1 that stands in for a network printer: it keeps
// the bytes of each connection (one job each) until the sender closes it.
class RawListener {
public:
    RawListener();
    ~RawListener();
    RawListener(const RawListener&) = delete;
    RawListener& operator=(const RawListener&) = delete;

    int port() const { return port_; }
    std::string uri() const { return "socket://127.0.0.1:" + std::to_string(port_); }
    // The next job's bytes, or none when no job arrives within `limit`.
    std::optional<std::string> waitForJob(std::chrono::milliseconds limit = std::chrono::seconds(20));
    std::size_t jobsSoFar();

private:
    void serve();

    int fd_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<std::string> jobs_;
    std::size_t taken_ = 0;
    bool stopping_ = false;
};

// The private print server that `make test` starts (scripts/cups): its queues
// are managed here over IPP. The tests that use it run one at a time.
class PrivatePrintServer {
public:
    // Fails the test when the server's settings are not in the environment.
    PrivatePrintServer();
    // Removes every queue, so that a test starts and ends with none.
    ~PrivatePrintServer();

    CupsPrintServerOptions options() const;

    struct Queue {
        std::string name;
        std::string deviceUri;
        bool accepting = true;
        bool stopped = false;
        std::string makeAndModel = {};
    };
    void addQueue(const Queue& queue);
    void setDefault(const std::string& name);
    void removeAllQueues();

private:
    std::string socket_;
};

}  // namespace pos::test
