/*
 * Gives printing tests both ends of a print path: a loopback socket that collects the bytes sent
 * to it, and control over the queues of a running CUPS server. The listener's thread reads one
 * connection at a time and hands its bytes over under a mutex to whoever waits for a job. Queue
 * changes are built as IPP requests and go through one sender, which turns a refusal into a test
 * failure. Queues are cleared both when the server object is made and when it ends.
 */
#include "support/private_print_server.h"

#include <arpa/inet.h>
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace pos::test {
namespace {

struct HttpCloser {
    void operator()(http_t* http) const { httpClose(http); }
};

// The URI only names the queue inside a request; the connection itself goes to the socket given to
// administer().
std::string printerUri(const std::string& name) { return "ipp://localhost/printers/" + name; }

}  // namespace

RawListener::RawListener() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd_ < 0) throw std::runtime_error("socket failed");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname below reads back which, before the
    // thread starts.
    address.sin_port = 0;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd_, 8) != 0) {
        throw std::runtime_error("bind or listen failed");
    }
    socklen_t length = sizeof address;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
}

RawListener::~RawListener() {
    {
        // An idle serve() sees the flag within about 50 ms, but a connection being read is
        // finished first. The socket is closed only after the join, because the thread still polls
        // it.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    thread_.join();
    ::close(fd_);
}

void RawListener::serve() {
    while (true) {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
        }
        pollfd ready{fd_, POLLIN, 0};
        // The short timeout brings the loop back to check stopping_ even when nobody connects.
        if (::poll(&ready, 1, 50) <= 0) continue;
        const int connection = ::accept(fd_, nullptr, nullptr);
        if (connection < 0) continue;
        std::string bytes;
        char buffer[8192];
        // Read until the printer's sender closes its side; it never waits long
        // on a printer that says nothing back.
        while (true) {
            pollfd data{connection, POLLIN, 0};
            // Ten seconds of silence end the job just as a close does, and the bytes read so far
            // are kept. A connection that sent nothing counts as an empty job.
            if (::poll(&data, 1, 10'000) <= 0) break;
            const ssize_t n = ::read(connection, buffer, sizeof buffer);
            if (n <= 0) break;
            bytes.append(buffer, static_cast<std::size_t>(n));
        }
        ::close(connection);
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(bytes));
        }
        arrived_.notify_all();
    }
}

std::optional<std::string> RawListener::waitForJob(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    // The condition is checked before waiting, so a job that came earlier is returned at once.
    // With three jobs stored and taken_ at 1, this returns jobs_[1] and leaves taken_ at 2; jobs
    // stay stored, so jobsSoFar() counts those handed out too.
    if (!arrived_.wait_for(lock, limit, [this] { return jobs_.size() > taken_; })) return std::nullopt;
    return jobs_[taken_++];
}

std::size_t RawListener::jobsSoFar() {
    std::lock_guard lock(mutex_);
    return jobs_.size();
}

PrivatePrintServer::PrivatePrintServer() {
    const char* socket = std::getenv("POS_CUPS_SERVER");
    if (socket == nullptr || *socket == 0) {
        // ADD_FAILURE does not stop the test, so the constructor returns with socket_ empty, which
        // tells the destructor to skip the clean-up.
        ADD_FAILURE() << "POS_CUPS_SERVER is not set: start the test print server with "
                         "eval \"$(bash scripts/cups start test)\"";
        return;
    }
    socket_ = socket;
    removeAllQueues();
}

PrivatePrintServer::~PrivatePrintServer() {
    if (!socket_.empty()) removeAllQueues();
}

CupsPrintServerOptions PrivatePrintServer::options() const {
    CupsPrintServerOptions options;
    options.server = socket_;
    return options;
}

namespace {

// Sends an administrative request and fails the test when it is refused.
void administer(const std::string& socket, ipp_t* request, const std::string& what) {
    std::unique_ptr<http_t, HttpCloser> http(
        httpConnect2(socket.c_str(), 0, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER, 1, 5000, nullptr));
    ASSERT_TRUE(http) << "the test print server at " << socket << " does not answer";
    // cupsDoRequest frees the request, so callers must not use it afterwards. The answer is
    // dropped unread, and the outcome comes from cupsLastError().
    ippDelete(cupsDoRequest(http.get(), request, "/admin/"));
    // Successful IPP statuses sort up to this one, so a success with remarks, such as ignored
    // attributes, passes as well.
    EXPECT_LE(cupsLastError(), IPP_STATUS_OK_EVENTS_COMPLETE) << what << ": " << cupsLastErrorString();
}

}  // namespace

void PrivatePrintServer::addQueue(const Queue& queue) {
    // The same operation creates a queue or changes the one already bearing that name.
    ipp_t* request = ippNewRequest(IPP_OP_CUPS_ADD_MODIFY_PRINTER);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri(queue.name).c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(request, IPP_TAG_PRINTER, IPP_TAG_URI, "device-uri", nullptr, queue.deviceUri.c_str());
    ippAddBoolean(request, IPP_TAG_PRINTER, "printer-is-accepting-jobs", queue.accepting ? 1 : 0);
    ippAddInteger(request, IPP_TAG_PRINTER, IPP_TAG_ENUM, "printer-state",
                  queue.stopped ? IPP_PSTATE_STOPPED : IPP_PSTATE_IDLE);
    if (!queue.makeAndModel.empty()) {
        ippAddString(request, IPP_TAG_PRINTER, IPP_TAG_TEXT, "printer-make-and-model", nullptr,
                     queue.makeAndModel.c_str());
    }
    administer(socket_, request, "adding the queue " + queue.name);
}

void PrivatePrintServer::setDefault(const std::string& name) {
    ipp_t* request = ippNewRequest(IPP_OP_CUPS_SET_DEFAULT);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri(name).c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    administer(socket_, request, "making " + name + " the default");
}

void PrivatePrintServer::removeAllQueues() {
    CupsPrintServer server(options());
    std::vector<PrintDestination> queues;
    try {
        queues = server.listDestinations();
    } catch (const PrintServerError& e) {
        ADD_FAILURE() << "the test print server does not answer: " << e.what();
        return;
    }
    for (const auto& queue : queues) {
        ipp_t* request = ippNewRequest(IPP_OP_CUPS_DELETE_PRINTER);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri(queue.name).c_str());
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
        administer(socket_, request, "removing the queue " + queue.name);
    }
}

}  // namespace pos::test
