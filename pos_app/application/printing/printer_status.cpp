/*
 * Translates the print server's queue and job states into status words. A queue's word gathers the
 * bits of its kind, its refusal of jobs and each of its reasons, which are looked up in a table
 * once a severity ending is cut off. A job's word depends on its state alone. Both use the same
 * bits, so a caller can join them with a bitwise or and test for zero.
 */
#include "application/printing/printer_status.h"

#include <array>
#include <string_view>
#include <utility>

namespace pos {
namespace {

bool endsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

constexpr std::array<std::pair<std::string_view, uint32_t>, 15> kReasons{{
    {"paused", PrinterStatus::kPaused},
    {"moving-to-paused", PrinterStatus::kPaused},
    {"offline", PrinterStatus::kOffline},
    {"shutdown", PrinterStatus::kOffline},
    {"timed-out", PrinterStatus::kOffline},
    {"media-jam", PrinterStatus::kPaperJam},
    {"media-empty", PrinterStatus::kPaperOut},
    {"media-needed", PrinterStatus::kPaperOut},
    {"toner-empty", PrinterStatus::kNoToner},
    {"marker-supply-empty", PrinterStatus::kNoToner},
    {"door-open", PrinterStatus::kDoorOpen},
    {"cover-open", PrinterStatus::kDoorOpen},
    {"interlock-open", PrinterStatus::kDoorOpen},
    {"output-area-full", PrinterStatus::kOutputBinFull},
    {"deleting", PrinterStatus::kPendingDeletion},
}};

// "media-empty-report" loses its ending and gives paper out. A name missing from the table gives
// the error bit only if it ended in "-error"; otherwise it gives 0.
uint32_t reasonBits(std::string_view reason) {
    // Tested before the table, so even a known reason such as "media-jam-warning" sets no bit.
    if (endsWith(reason, "-warning")) return 0;
    bool flaggedError = false;
    for (std::string_view suffix : {"-error", "-report"}) {
        if (endsWith(reason, suffix)) {
            flaggedError = suffix == "-error";
            reason.remove_suffix(suffix.size());
            break;
        }
    }
    for (const auto& [name, bits] : kReasons) {
        if (reason == name) return bits;
    }
    return flaggedError ? PrinterStatus::kError : 0;
}

}  // namespace

// A stopped queue that refuses jobs and reports "media-jam" gives 0x1 | 0x1000 | 0x8 = 0x1009.
uint32_t PrinterStatus::statusWord(const PrinterState& state) {
    uint32_t word = 0;
    if (state.kind == PrinterState::Kind::stopped) word |= kPaused;
    if (!state.acceptingJobs) word |= kNotAvailable;
    for (const auto& reason : state.reasons) word |= reasonBits(reason);
    return word;
}

uint32_t PrinterStatus::statusWord(JobState state) {
    switch (state) {
        case JobState::held:
            return kUserIntervention;
        case JobState::stopped:
        case JobState::canceled:
        case JobState::aborted:
            return kError;
        case JobState::pending:
        case JobState::processing:
        case JobState::completed:
            return 0;
    }
    // Reached only by a value outside the states above, which counts as an error and not as ready.
    return kError;
}

}  // namespace pos
