/*
 * Lists print queues, sends jobs and reads printer and job states by exchanging IPP messages with
 * a CUPS server. A public call copies the options into a piece of work, which bounded runs on a
 * separate thread under a time limit. There the work opens a Connection, sends its request, passes
 * the response through expectAnswer and isRefusal, and only then reads attributes. Failures leave
 * as PrintServerError, whose kind tells an unreachable server, a timeout, a refusal and an
 * unusable answer apart. The password callback and the last error belong to the thread in libcups,
 * so they have to be used on the thread that does the work.
 */
#include "platform/cups_print_server.h"

#include <cups/cups.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>

#include "platform/shared_library.h"

namespace pos {
namespace {

using SteadyClock = std::chrono::steady_clock;

// libcups is opened on the first call, not at start (platform/shared_library.h).
// clang-format off
#define POS_CUPS_FUNCTIONS(X) \
    X(cupsDoRequest) X(cupsGetResponse) X(cupsLastError) X(cupsLastErrorString) X(cupsSendRequest) \
    X(cupsServer) X(cupsSetPasswordCB2) X(cupsUser) X(cupsWriteRequestData) X(httpAssembleURIf) \
    X(httpClose) X(httpConnect2) X(httpSetTimeout) X(ippAddString) X(ippAddStrings) \
    X(ippDelete) X(ippErrorString) X(ippFindAttribute) X(ippFirstAttribute) X(ippGetBoolean) \
    X(ippGetCount) X(ippGetGroupTag) X(ippGetInteger) X(ippGetName) X(ippGetStatusCode) \
    X(ippGetString) X(ippLength) X(ippNewRequest) X(ippNextAttribute) X(ippPort)
// clang-format on

struct CupsFunctions {
// NOLINTNEXTLINE(bugprone-macro-parentheses): a member's name, which cannot be in parentheses
#define POS_DECLARE(name) decltype(&::name) name = nullptr;
    // Each name in the list becomes a pointer with the type the CUPS header declares, null until
    // it is bound. The same list drives the binding below, so a new libcups function needs only an
    // entry there.
    POS_CUPS_FUNCTIONS(POS_DECLARE)
#undef POS_DECLARE
};

const CupsFunctions& cups() {
    // A library that cannot be opened or lacks a function is reported as an unreachable server, so
    // callers have one error type to handle.
    return boundOnce<CupsFunctions>(
        POS_CUPS_SONAME,
        [](const SharedLibrary& library, CupsFunctions& bound) {
#define POS_BIND(name) library.bind(bound.name, #name);
            POS_CUPS_FUNCTIONS(POS_BIND)
#undef POS_BIND
        },
        [](const SharedLibraryError& e) { return PrintServerError(PrintServerError::Kind::unreachable, e.what()); });
}

// unique_ptr skips its deleter for a null pointer, so an absent answer never reaches ippDelete.
struct IppDeleter {
    void operator()(ipp_t* ipp) const { cups().ippDelete(ipp); }
};
using Ipp = std::unique_ptr<ipp_t, IppDeleter>;

// The register never types a password into a print server prompt.
const char* noPassword(const char*, http_t*, const char*, const char*, void*) { return nullptr; }

// One connection to the server with an end time: every wait of libcups on
// it ends once the time is up.
class Connection {
public:
    // The deadline is set before connecting, so time spent on the connection counts against the
    // limit. If the constructor throws, the destructor does not run and no null handle is closed.
    Connection(const CupsPrintServerOptions& options, std::chrono::milliseconds limit)
        : deadline_(SteadyClock::now() + limit) {
        // libcups keeps the callback per thread, and each call runs on a thread of its own.
        cups().cupsSetPasswordCB2(noPassword, nullptr);
        const std::string host = options.server.empty() ? std::string(cups().cupsServer()) : options.server;
        const int port = options.port > 0 ? options.port : cups().ippPort();
        // Connecting may not take longer than the whole call: with the default options it gets
        // 3,000 of the 10,000 ms, but a limit of 1,000 ms would cut it to 1,000.
        const auto connectMs = std::min(options.connectTimeout, limit);
        http_ = cups().httpConnect2(host.c_str(), port, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_IF_REQUESTED, 1,
                                    static_cast<int>(connectMs.count()), nullptr);
        if (http_ == nullptr) {
            throw PrintServerError(PrintServerError::Kind::unreachable, "cannot connect to the print server " + host);
        }
        // A wait is interrupted every 0.2 seconds to ask onWaitExpired whether to go on, so the
        // deadline is noticed within about that time rather than at the end of one long wait.
        cups().httpSetTimeout(http_, 0.2, onWaitExpired, this);
    }
    ~Connection() { cups().httpClose(http_); }
    // libcups holds this object's address as the callback's data, and the destructor closes the
    // handle; a copy would close it a second time.
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    http_t* http() const { return http_; }

    // The answer of a request, or the error that explains why there is none
    // or why it is a refusal.
    Ipp expectAnswer(ipp_t* response, const std::string& what) const {
        // Ownership is taken before any check, so the response is freed on the paths that throw as
        // well.
        Ipp answer(response);
        if (!answer) {
            // A null response alone does not tell why it is missing; the flag set by onWaitExpired
            // separates a server that was too slow from a connection that failed.
            if (timedOut_) {
                throw PrintServerError(PrintServerError::Kind::timeout, what + ": the print server did not answer");
            }
            throw PrintServerError(PrintServerError::Kind::unreachable,
                                   what + ": no answer from the print server (" + lastErrorText() + ")");
        }
        return answer;
    }

    static std::string lastErrorText() {
        const char* text = cups().cupsLastErrorString();
        // Without a message of its own, libcups still has a status code, whose standard text is
        // used instead.
        return text != nullptr ? text : cups().ippErrorString(cups().cupsLastError());
    }

private:
    static int onWaitExpired(http_t*, void* data) {
        auto* self = static_cast<Connection*>(data);
        // Returning 1 tells libcups to keep waiting, 0 to give up the operation.
        if (SteadyClock::now() < self->deadline_) return 1;
        self->timedOut_ = true;
        return 0;
    }

    SteadyClock::time_point deadline_;
    bool timedOut_ = false;
    http_t* http_ = nullptr;
};

// IPP numbers its successful statuses from zero up to this one, so an answer that merely ignored
// or substituted some attributes is not a refusal.
bool isRefusal(ipp_t* answer) { return cups().ippGetStatusCode(answer) > IPP_STATUS_OK_EVENTS_COMPLETE; }

// Reads the thread's last libcups error, so it has to be called before another request on that
// thread replaces it.
[[noreturn]] void throwRefusal(const std::string& what) {
    throw PrintServerError(PrintServerError::Kind::refused,
                           what + ": the print server refused (" + Connection::lastErrorText() + ")");
}

// Queue names come from the server, but a name is checked before it becomes
// part of an address all the same.
void checkQueueName(const std::string& name) {
    // The length is counted in bytes. The cast to unsigned keeps UTF-8 bytes from 0x80 up from
    // comparing as negative and being taken for control characters, so accented and Japanese names
    // pass.
    const bool bad = name.empty() || name.size() > 127 || std::any_of(name.begin(), name.end(), [](char c) {
                         const auto u = static_cast<unsigned char>(c);
                         return u <= 0x20 || u == 0x7f || c == '/' || c == '\\' || c == '?' || c == '#' || c == '\'' ||
                                c == '"' || c == '%';
                     });
    if (bad) throw PrintServerError(PrintServerError::Kind::refused, "not a print queue name");
}

std::string printerUri(const std::string& name) {
    std::array<char, HTTP_MAX_URI> uri{};
    cups().httpAssembleURIf(HTTP_URI_CODING_ALL, uri.data(), static_cast<int>(uri.size()), "ipp", nullptr, "localhost",
                            0, "/printers/%s", name.c_str());
    return uri.data();
}

// Takes the first value only; a missing attribute or one without a string gives an empty text.
std::string text(ipp_attribute_t* attr) {
    const char* value = attr != nullptr ? cups().ippGetString(attr, 0, nullptr) : nullptr;
    return value != nullptr ? value : "";
}

struct Queue {
    PrintDestination destination;
    // A set of CUPS_PRINTER_ bits, kept beside the destination because the default flag is worked
    // out from it after reading.
    int type = 0;
};

// Reads the attributes of one queue, starting at `attr`, and leaves `attr` at
// the first attribute after them.
Queue readQueue(ipp_t* answer, ipp_attribute_t*& attr) {
    Queue queue;
    PrintDestination& d = queue.destination;
    // A nameless attribute or one of another group marks the end of a queue. ippNextAttribute
    // moves a cursor inside the answer, so attr has to stay in step with it: another search of the
    // same answer in this loop would lose the place.
    for (; attr != nullptr && cups().ippGetGroupTag(attr) == IPP_TAG_PRINTER && cups().ippGetName(attr) != nullptr;
         attr = cups().ippNextAttribute(answer)) {
        const std::string key = cups().ippGetName(attr);
        if (key == "printer-name") {
            d.name = text(attr);
        } else if (key == "printer-uri-supported") {
            d.url = text(attr);
        } else if (key == "printer-make-and-model") {
            d.model = text(attr);
        } else if (key == "printer-location") {
            d.location = text(attr);
        } else if (key == "printer-info") {
            d.comment = text(attr);
        } else if (key == "printer-type") {
            queue.type = cups().ippGetInteger(attr, 0);
        } else if (key == "printer-state") {
            // The number is cast as it comes, so the enumerators have to carry IPP's own
            // printer-state values.
            d.state.kind = static_cast<PrinterState::Kind>(cups().ippGetInteger(attr, 0));
        } else if (key == "printer-state-reasons") {
            for (int i = 0; i < cups().ippGetCount(attr); ++i) {
                const char* reason = cups().ippGetString(attr, i, nullptr);
                // IPP sends the keyword "none" when there is nothing to report; dropping it leaves
                // an empty list for a printer without problems.
                if (reason != nullptr && std::string(reason) != "none") d.state.reasons.emplace_back(reason);
            }
        } else if (key == "printer-is-accepting-jobs") {
            d.state.acceptingJobs = cups().ippGetBoolean(attr, 0) != 0;
        }
    }
    return queue;
}

// Skips the operation attributes at the head of the answer and the separators between queues. An
// attribute already in a printer group is returned unchanged, and null means that no queue is
// left.
ipp_attribute_t* nextQueue(ipp_t* answer, ipp_attribute_t* attr) {
    while (attr != nullptr && cups().ippGetGroupTag(attr) != IPP_TAG_PRINTER) attr = cups().ippNextAttribute(answer);
    return attr;
}

// Runs one call on a thread of its own, so that no libcups wait (its own
// reconnects included) keeps the caller beyond the limit; while a call hangs,
// the next ones are refused at once.
template <typename Work>
auto bounded(OneCallAtATime& calls, std::chrono::milliseconds limit, Work work, const std::string& what) {
    try {
        return calls.call(limit, std::move(work), what);
    } catch (const TimeLimitExceeded& e) {
        // Turns the time limit's own exception into the kind `timeout`, the same kind expectAnswer
        // gives when the connection's deadline passes.
        throw PrintServerError(PrintServerError::Kind::timeout, e.what());
    }
}

// These names have to match the keys compared in readQueue: an attribute that is read there but
// not requested here may be absent and keep its default.
constexpr std::array<const char*, 9> kQueueAttributes{
    "printer-name", "printer-uri-supported", "printer-make-and-model", "printer-location",         "printer-info",
    "printer-type", "printer-state",         "printer-state-reasons",  "printer-is-accepting-jobs"};

void askFor(ipp_t* request, const auto& attributes) {
    cups().ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                         static_cast<int>(attributes.size()), nullptr, attributes.data());
}

}  // namespace

CupsPrintServer::CupsPrintServer(CupsPrintServerOptions options) : options_(std::move(options)) {}

std::vector<PrintDestination> CupsPrintServer::listDestinations() {
    // The work holds copies, not `this` or references, because a hanging call can still be running
    // after bounded has returned to the caller.
    const auto options = options_;
    auto work = [options]() {
        Connection connection(options, options.callTimeout);
        // A plain pointer is right here: cupsDoRequest frees the request itself, and an owning Ipp
        // would free it twice.
        ipp_t* request = cups().ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
        askFor(request, kQueueAttributes);
        Ipp answer =
            connection.expectAnswer(cups().cupsDoRequest(connection.http(), request, "/"), "listing the printers");
        std::vector<PrintDestination> destinations;
        // Has to come before isRefusal, which would count this status as an error; a server
        // without queues gives an empty list.
        if (cups().ippGetStatusCode(answer.get()) == IPP_STATUS_ERROR_NOT_FOUND)
            return destinations;  // no queue at all
        if (isRefusal(answer.get())) throwRefusal("listing the printers");
        for (ipp_attribute_t* attr = nextQueue(answer.get(), cups().ippFirstAttribute(answer.get())); attr != nullptr;
             attr = nextQueue(answer.get(), attr)) {
            // readQueue moves attr past the queue it read, so the loop's nextQueue starts from
            // there and does not find the same queue again.
            Queue queue = readQueue(answer.get(), attr);
            PrintDestination& d = queue.destination;
            if (d.name.empty()) continue;
            // A queue reported without an address is still listed, with its name in that place.
            if (d.url.empty()) d.url = d.name;
            d.isDefault = (queue.type & CUPS_PRINTER_DEFAULT) != 0;
            // Both conditions count: a stopped printer may still accept jobs into its queue, and
            // an idle one may reject them.
            d.isAvailable = d.state.acceptingJobs && d.state.kind != PrinterState::Kind::stopped;
            destinations.push_back(std::move(d));
        }
        return destinations;
    };
    // The outer limit is wider than the connection's own: 10,000 + 3,000 = 13,000 ms by default,
    // against a deadline of 10,000. This leaves room for the connection's more precise error to
    // arrive first.
    return bounded(calls_, options_.callTimeout + options_.connectTimeout, std::move(work), "listing the printers");
}

int CupsPrintServer::submitPdf(const std::string& printer, const std::string& jobName, const std::string& pdf) {
    return submit(printer, jobName, "application/pdf", pdf, options_.jobTimeout);
}

int CupsPrintServer::submitRaw(const std::string& printer, const std::string& jobName, const std::string& bytes) {
    // This format tells CUPS to pass the bytes to the printer without filtering, so they must
    // already be in the printer's own language.
    return submit(printer, jobName, "application/vnd.cups-raw", bytes, options_.callTimeout);
}

int CupsPrintServer::submit(const std::string& printer, const std::string& jobName, const std::string& format,
                            const std::string& bytes, std::chrono::milliseconds limit) {
    // Checked on the caller's thread before any work starts, since the name goes into both the
    // printer address and the resource path.
    checkQueueName(printer);
    const std::string what = "sending a job to " + printer;
    const auto options = options_;
    auto work = [options, printer, jobName, format, bytes, limit, what]() {
        Connection connection(options, limit);
        // Owned here, unlike the requests given to cupsDoRequest: cupsSendRequest leaves the
        // request with its caller, and its length is needed as well.
        Ipp request(cups().ippNewRequest(IPP_OP_PRINT_JOB));
        cups().ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                            printerUri(printer).c_str());
        cups().ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                            cups().cupsUser());
        cups().ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, jobName.c_str());
        cups().ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr,
                            format.c_str());

        const std::string resource = "/printers/" + printer;
        // The length is that of the whole body: the request, then the document.
        http_status_t status = cups().cupsSendRequest(connection.http(), request.get(), resource.c_str(),
                                                      cups().ippLength(request.get()) + bytes.size());
        // CONTINUE means the server is ready for the document. An empty document skips the write
        // and keeps this status, so the answer is still fetched below.
        if (status == HTTP_STATUS_CONTINUE && !bytes.empty()) {
            status = cups().cupsWriteRequestData(connection.http(), bytes.data(), bytes.size());
        }
        ipp_t* response = nullptr;
        // After any other status the response stays null, and expectAnswer turns that into a
        // timeout or unreachable error.
        if (status == HTTP_STATUS_CONTINUE || status == HTTP_STATUS_OK) {
            response = cups().cupsGetResponse(connection.http(), resource.c_str());
        }
        Ipp answer = connection.expectAnswer(response, what);
        if (isRefusal(answer.get())) throwRefusal(what);
        ipp_attribute_t* id = cups().ippFindAttribute(answer.get(), "job-id", IPP_TAG_INTEGER);
        // The job was accepted, but without its number the caller could not ask for its state
        // later, so this is an error rather than a made-up id.
        if (id == nullptr) throw PrintServerError(PrintServerError::Kind::badAnswer, what + ": no job id");
        return cups().ippGetInteger(id, 0);
    };
    // With the default options a PDF gets 30,000 + 3,000 = 33,000 ms in all and a raw job 13,000.
    return bounded(calls_, limit + options_.connectTimeout, std::move(work), what);
}

PrinterState CupsPrintServer::printerState(const std::string& printer) {
    checkQueueName(printer);
    const std::string what = "reading the state of " + printer;
    const auto options = options_;
    auto work = [options, printer, what]() {
        Connection connection(options, options.callTimeout);
        ipp_t* request = cups().ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
        cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                            printerUri(printer).c_str());
        askFor(request, kQueueAttributes);
        Ipp answer = connection.expectAnswer(cups().cupsDoRequest(connection.http(), request, "/"), what);
        if (isRefusal(answer.get())) throwRefusal(what);
        ipp_attribute_t* attr = nextQueue(answer.get(), cups().ippFirstAttribute(answer.get()));
        // A successful answer may still hold no printer group; reading on would return a default
        // state as if the server had reported it.
        if (attr == nullptr) throw PrintServerError(PrintServerError::Kind::badAnswer, what + ": no printer state");
        // Reuses the reader of the queue list and keeps only the state, so both calls interpret
        // state, reasons and acceptance alike.
        return readQueue(answer.get(), attr).destination.state;
    };
    return bounded(calls_, options_.callTimeout + options_.connectTimeout, std::move(work), what);
}

JobState CupsPrintServer::jobState(int jobId) {
    const std::string what = "reading the state of job " + std::to_string(jobId);
    const auto options = options_;
    auto work = [options, jobId, what]() {
        Connection connection(options, options.callTimeout);
        ipp_t* request = cups().ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
        std::array<char, HTTP_MAX_URI> uri{};
        cups().httpAssembleURIf(HTTP_URI_CODING_ALL, uri.data(), static_cast<int>(uri.size()), "ipp", nullptr,
                                "localhost", 0, "/jobs/%d", jobId);
        cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.data());
        cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "job-state");
        Ipp answer = connection.expectAnswer(cups().cupsDoRequest(connection.http(), request, "/"), what);
        if (isRefusal(answer.get())) throwRefusal(what);
        // The search asks for the type as well as the name, so a job-state that is not an enum
        // counts as missing.
        ipp_attribute_t* state = cups().ippFindAttribute(answer.get(), "job-state", IPP_TAG_ENUM);
        if (state == nullptr) throw PrintServerError(PrintServerError::Kind::badAnswer, what + ": no job state");
        // Cast without a range check, so JobState has to use IPP's job-state numbers.
        return static_cast<JobState>(cups().ippGetInteger(state, 0));
    };
    return bounded(calls_, options_.callTimeout + options_.connectTimeout, std::move(work), what);
}

}  // namespace pos
