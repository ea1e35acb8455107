/*
 * Pins how a printer's reported state and a print job's state are each turned into a word of
 * obstacle bits, where 0 means that nothing stands in the way. Two tables drive the two overloads
 * of statusWord, one taking a PrinterState and one a JobState. Several printer obstacles are
 * joined with OR, so one word can carry them all.
 */
#include "application/printing/printer_status.h"

#include <gtest/gtest.h>

namespace pos {
namespace {

using Kind = PrinterState::Kind;

TEST(PrinterStatusTest, APrintServerStateBecomesAStatusWord) {
    struct Case {
        const char* name;
        PrinterState state;
        uint32_t word;
    };
    // A state is given as its kind, its reasons and whether jobs are accepted. The ending of a
    // reason matters: media-empty-error gives kPaperOut, but media-empty-warning gives 0. The
    // stopped kind and the reason "paused" lead to the same kPaused bit.
    const Case cases[] = {
        {"idle and accepting", {Kind::idle, {}, true}, 0},
        {"busy printing is no obstacle", {Kind::processing, {}, true}, 0},
        {"stopped", {Kind::stopped, {}, true}, PrinterStatus::kPaused},
        {"not accepting jobs", {Kind::idle, {}, false}, PrinterStatus::kNotAvailable},
        {"paused by a reason", {Kind::idle, {"paused"}, true}, PrinterStatus::kPaused},
        {"offline", {Kind::idle, {"offline-report"}, true}, PrinterStatus::kOffline},
        {"out of paper", {Kind::processing, {"media-empty-error"}, true}, PrinterStatus::kPaperOut},
        {"paper needed", {Kind::processing, {"media-needed"}, true}, PrinterStatus::kPaperOut},
        {"jammed", {Kind::processing, {"media-jam-error"}, true}, PrinterStatus::kPaperJam},
        {"cover open", {Kind::idle, {"cover-open-report"}, true}, PrinterStatus::kDoorOpen},
        {"toner out", {Kind::idle, {"toner-empty-error"}, true}, PrinterStatus::kNoToner},
        {"being deleted", {Kind::idle, {"deleting"}, true}, PrinterStatus::kPendingDeletion},
        {"any other error", {Kind::idle, {"fuser-over-temp-error"}, true}, PrinterStatus::kError},
        {"a warning is no obstacle", {Kind::idle, {"media-empty-warning", "toner-low-warning"}, true}, 0},
        {"connecting to the device is no obstacle", {Kind::processing, {"connecting-to-device"}, true}, 0},
        {"every obstacle counts",
         {Kind::stopped, {"media-jam-error", "offline-report"}, false},
         PrinterStatus::kPaused | PrinterStatus::kNotAvailable | PrinterStatus::kPaperJam | PrinterStatus::kOffline},
    };
    for (const Case& c : cases) EXPECT_EQ(PrinterStatus::statusWord(c.state), c.word) << c.name;
}

TEST(PrinterStatusTest, AJobTheServerDidNotPrintIsAnObstacle) {
    // A held job has a bit of its own, kUserIntervention, apart from the kError of stopped,
    // canceled and aborted ones. A job still pending or processing is not yet an obstacle.
    const std::pair<JobState, uint32_t> cases[] = {
        {JobState::pending, 0},
        {JobState::processing, 0},
        {JobState::completed, 0},
        {JobState::held, PrinterStatus::kUserIntervention},
        {JobState::stopped, PrinterStatus::kError},
        {JobState::canceled, PrinterStatus::kError},
        {JobState::aborted, PrinterStatus::kError},
    };
    for (const auto& [state, word] : cases)
        EXPECT_EQ(PrinterStatus::statusWord(state), word) << static_cast<int>(state);
}

}  // namespace
}  // namespace pos
