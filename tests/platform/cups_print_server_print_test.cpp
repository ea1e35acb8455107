/*
 * Runs the CUPS client against a private print server whose queues deliver to a listener inside
 * the test. Each test adds its own queues, calls the client, and then looks both at the client's
 * answer and at the bytes the listener received. The cases cover the listing of queues, unchanged
 * delivery of jobs, and refusals that come from the server itself.
 */
#include "platform/cups_print_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/private_print_server.h"

namespace pos {
namespace {

using test::PrivatePrintServer;
using test::RawListener;

class CupsPrintServerPrintTest : public ::testing::Test {
protected:
    // Has to be declared before the client: members are built in this order, and the client is
    // made from this server's options.
    PrivatePrintServer printServer;
    CupsPrintServer server{printServer.options()};
};

TEST_F(CupsPrintServerPrintTest, AServerWithoutQueuesListsNone) { EXPECT_TRUE(server.listDestinations().empty()); }

TEST_F(CupsPrintServerPrintTest, QueuesAreListedWithTheDefaultAndWhetherTheyTakeJobs) {
    RawListener listener;
    printServer.addQueue({"Receipt", listener.uri()});
    // The flags after the address are whether the queue accepts jobs and whether it is stopped.
    // Paused accepts but is stopped, and Closed is idle but does not accept.
    printServer.addQueue({"Paused", listener.uri(), true, true});
    printServer.addQueue({"Closed", listener.uri(), false});
    printServer.setDefault("Paused");

    const auto queues = server.listDestinations();
    struct Seen {
        std::string name;
        bool isDefault;
        bool isAvailable;
        PrinterState::Kind state;
        bool accepting;
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> seen;
    for (const auto& q : queues)
        seen.push_back({q.name, q.isDefault, q.isAvailable, q.state.kind, q.state.acceptingJobs});
    // Sorted by name so that the comparison does not depend on the order in which the server lists
    // its queues.
    std::sort(seen.begin(), seen.end(), [](const Seen& a, const Seen& b) { return a.name < b.name; });
    // A queue is available only when it accepts jobs and is not stopped, so just Receipt
    // qualifies. Being the default has no influence on this: Paused is the default and still
    // unavailable.
    const std::vector<Seen> expected = {
        {"Closed", false, false, PrinterState::Kind::idle, false},
        {"Paused", true, false, PrinterState::Kind::stopped, true},
        {"Receipt", false, true, PrinterState::Kind::idle, true},
    };
    EXPECT_EQ(seen, expected);
    for (const auto& q : queues) EXPECT_NE(q.url.find(q.name), std::string::npos) << q.url;

    EXPECT_EQ(server.printerState("Paused").kind, PrinterState::Kind::stopped);
    EXPECT_FALSE(server.printerState("Closed").acceptingJobs);
}

TEST_F(CupsPrintServerPrintTest, JobsReachThePrinterByteForByte) {
    RawListener listener;
    printServer.addQueue({"Receipt", listener.uri()});
    std::string pdf = "%PDF-1.4\n";
    // 5000 bytes run through all 256 values 19 times and 136 values further. A NUL or a line end
    // that was cut or converted on the way would show in the comparison.
    for (int i = 0; i < 5000; ++i) pdf += static_cast<char>(i % 256);  // every byte value, NUL included
    pdf += "\n%%EOF\n";

    const int pdfJob = server.submitPdf("Receipt", "Document", pdf);
    EXPECT_GT(pdfJob, 0);
    // The first job is collected before the second is sent, so the two cannot be mixed up.
    EXPECT_EQ(listener.waitForJob(), pdf);

    const int rawJob = server.submitRaw("Receipt", "Receipt", "\n");
    EXPECT_GT(rawJob, pdfJob);
    EXPECT_EQ(listener.waitForJob(), "\n");
    // The bytes can arrive before the server has marked the job as finished, so several states are
    // accepted here.
    const JobState state = server.jobState(rawJob);
    EXPECT_TRUE(state == JobState::processing || state == JobState::completed || state == JobState::pending)
        << static_cast<int>(state);
}

TEST_F(CupsPrintServerPrintTest, TheServersOwnRefusalsAreRefusals) {
    RawListener listener;
    printServer.addQueue({"Closed", listener.uri(), false});
    struct Case {
        const char* name;
        std::function<void()> call;
    };
    const Case cases[] = {
        {"a job to a queue that takes none", [&] { server.submitRaw("Closed", "Closed", "\n"); }},
        {"a job to no such queue", [&] { server.submitPdf("Nowhere", "Document", "%PDF"); }},
        {"the state of no such queue", [&] { server.printerState("Nowhere"); }},
        {"the state of no such job", [&] { server.jobState(999999); }},
    };
    for (const Case& c : cases) {
        try {
            c.call();
            // Reached only if the call did not throw; it records the failure and lets the
            // remaining cases run.
            ADD_FAILURE() << c.name << " answered";
        } catch (const PrintServerError& e) {
            EXPECT_EQ(e.kind(), PrintServerError::Kind::refused) << c.name << ": " << e.what();
        }
    }
    // A refusal must also mean that nothing was printed, so the listener has seen no job at all.
    EXPECT_EQ(listener.jobsSoFar(), 0u);
}

}  // namespace
}  // namespace pos
