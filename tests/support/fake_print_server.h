/*
 * Keeps submitted jobs in memory and answers from plans that the test writes into the public
 * fields. Both kinds of submission end in one private method, which throws the failure planned for
 * the printer or records the job; a job's state is later found through the printer recorded with
 * it. The mutex covers the calls but not the test's writes to the public fields, so make those
 * before other threads use the server.
 */
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/print_server.h"

namespace pos::test {

// A print server in memory: queues as given, jobs recorded, and a failure
// planned for any call.
class FakePrintServer final : public PrintServer {
public:
    struct Job {
        int id = 0;
        std::string printer;
        std::string name;
        std::string bytes;
        bool raw = false;
    };

    std::vector<PrintDestination> destinations;
    std::map<std::string, PrinterState> states;                    // by printer; from `destinations` when absent
    std::map<std::string, JobState> jobStatesByPrinter;            // the state each printer's jobs report
    std::map<std::string, PrintServerError::Kind> submitFailures;  // by printer
    std::optional<PrintServerError::Kind> listFailure;

    std::vector<PrintDestination> listDestinations() override {
        std::lock_guard lock(mutex_);
        // Counted before the planned failure is thrown, so a failed listing counts too.
        ++lists_;
        if (listFailure) throw PrintServerError(*listFailure, "listing failed");
        // The planned states go into a copy, which leaves `destinations` as the test gave it.
        auto answer = destinations;
        for (auto& d : answer) {
            if (const auto it = states.find(d.name); it != states.end()) d.state = it->second;
        }
        return answer;
    }
    int submitPdf(const std::string& printer, const std::string& jobName, const std::string& pdf) override {
        return submit(printer, jobName, pdf, false);
    }
    int submitRaw(const std::string& printer, const std::string& jobName, const std::string& bytes) override {
        return submit(printer, jobName, bytes, true);
    }
    PrinterState printerState(const std::string& printer) override {
        std::lock_guard lock(mutex_);
        return states.count(printer) ? states.at(printer) : PrinterState{};
    }
    JobState jobState(int jobId) override {
        std::lock_guard lock(mutex_);
        for (const auto& job : jobs_) {
            if (job.id == jobId && jobStatesByPrinter.count(job.printer)) return jobStatesByPrinter.at(job.printer);
        }
        // An unknown id, or a printer with no planned state, reads as completed.
        return JobState::completed;
    }

    std::vector<Job> jobs() const {
        std::lock_guard lock(mutex_);
        return jobs_;
    }
    int lists() const {
        std::lock_guard lock(mutex_);
        return lists_;
    }

private:
    int submit(const std::string& printer, const std::string& jobName, const std::string& bytes, bool raw) {
        std::lock_guard lock(mutex_);
        if (const auto it = submitFailures.find(printer); it != submitFailures.end()) {
            throw PrintServerError(it->second, "job refused");
        }
        // Ids start at 1 in order of acceptance: with two jobs recorded the next gets 3, and a
        // refused job uses up no id.
        jobs_.push_back(Job{static_cast<int>(jobs_.size()) + 1, printer, jobName, bytes, raw});
        return jobs_.back().id;
    }

    mutable std::mutex mutex_;
    std::vector<Job> jobs_;
    int lists_ = 0;
};

}  // namespace pos::test
