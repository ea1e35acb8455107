#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace pos {

// A queue's state as the print server reports it (IPP's printer-state,
// printer-state-reasons and printer-is-accepting-jobs).
struct PrinterState {
    enum class Kind { idle = 3, processing = 4, stopped = 5 };

    Kind kind = Kind::idle;
    std::vector<std::string> reasons;  // keywords, "none" left out
    bool acceptingJobs = true;

    bool operator==(const PrinterState&) const = default;
};

// IPP's job-state values.
enum class JobState { pending = 3, held = 4, processing = 5, stopped = 6, canceled = 7, aborted = 8, completed = 9 };

// One queue of the print server.
struct PrintDestination {
    std::string name;
    std::string url;    // the queue's own address
    std::string model;  // make and model of its driver; empty for a raw queue
    std::string location;
    std::string comment;
    bool isDefault = false;
    bool isAvailable = true;  // accepting jobs and not stopped
    PrinterState state;

    bool operator==(const PrintDestination&) const = default;
};

// A print server call that failed. `refused` is the server's own answer
// (a queue that does not accept the job, an unknown queue); the other kinds
// mean the server could not be asked.
class PrintServerError : public std::runtime_error {
public:
    enum class Kind { unreachable, timeout, refused, badAnswer };

    PrintServerError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

// The print server of the machine. Every call is bounded in time and answers
// or throws PrintServerError; none waits without end.
class PrintServer {
public:
    virtual ~PrintServer() = default;

    // The queues in the server's order.
    virtual std::vector<PrintDestination> listDestinations() = 0;
    // Queues a PDF document as one job and answers the job's id.
    virtual int submitPdf(const std::string& printer, const std::string& jobName, const std::string& pdf) = 0;
    // Queues bytes that the printer receives as they are.
    virtual int submitRaw(const std::string& printer, const std::string& jobName, const std::string& bytes) = 0;
    virtual PrinterState printerState(const std::string& printer) = 0;
    virtual JobState jobState(int jobId) = 0;
};

}  // namespace pos
