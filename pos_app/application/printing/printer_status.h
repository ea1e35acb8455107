#pragma once

#include <cstdint>
#include <string>

#include "platform/print_server.h"

namespace pos {

// A printer's name and its status word: 0 when it is ready, otherwise the
// bits of what stands in its way. The bits are those of the Windows spooler's
// status word, which the register's device check was first written for; the
// print server's states are mapped onto them here.
struct PrinterStatus {
    static constexpr uint32_t kPaused = 0x1;
    static constexpr uint32_t kError = 0x2;
    static constexpr uint32_t kPendingDeletion = 0x4;
    static constexpr uint32_t kPaperJam = 0x8;
    static constexpr uint32_t kPaperOut = 0x10;
    static constexpr uint32_t kOffline = 0x80;
    static constexpr uint32_t kOutputBinFull = 0x800;
    static constexpr uint32_t kNotAvailable = 0x1000;
    static constexpr uint32_t kNoToner = 0x40000;
    static constexpr uint32_t kUserIntervention = 0x100000;
    static constexpr uint32_t kDoorOpen = 0x400000;

    std::string name;
    uint32_t status = 0;

    bool operator==(const PrinterStatus&) const = default;

    // The queue's state as a status word:
    //   stopped                                  -> paused
    //   not accepting jobs                       -> not available
    //   reason paused, moving-to-paused          -> paused
    //   reason offline, shutdown, timed-out      -> offline
    //   reason media-jam                         -> paper jam
    //   reason media-empty, media-needed         -> paper out
    //   reason toner-empty, marker-supply-empty  -> no toner
    //   reason door-open, cover-open, interlock-open -> door open
    //   reason output-area-full                  -> output bin full
    //   reason deleting                          -> pending deletion
    //   any other reason ending in "-error"      -> error
    // A reason ending in "-warning" is no obstacle; one ending in "-report"
    // or in nothing counts like "-error". Idle and busy queues answer 0.
    static uint32_t statusWord(const PrinterState& state);
    // A job that the server held, stopped, cancelled or aborted: its printer
    // did not take it.
    //   held -> user intervention; stopped, canceled, aborted -> error
    static uint32_t statusWord(JobState state);
};

}  // namespace pos
