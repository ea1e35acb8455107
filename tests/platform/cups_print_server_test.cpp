#include "platform/cups_print_server.h"

#include <gtest/gtest.h>

#include <chrono>

#include "support/fake_http_server.h"

namespace pos {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// The client's own limits (seconds), for calls whose outcome is not a limit's.
CupsPrintServerOptions at(int port) {
    CupsPrintServerOptions options;
    options.server = "127.0.0.1";
    options.port = port;
    return options;
}

// Short limits, for a server that never answers: only they end its calls.
CupsPrintServerOptions impatientlyAt(int port) {
    CupsPrintServerOptions options = at(port);
    options.connectTimeout = milliseconds(200);
    options.callTimeout = milliseconds(200);
    options.jobTimeout = milliseconds(200);
    return options;
}

// Every call answers an error of the expected kind, none waits for long: each
// is bounded far above the short limits and below the client's own call limit.
void expectEveryCallFails(CupsPrintServer& server, PrintServerError::Kind kind) {
    auto expectKind = [&](auto call, const char* name) {
        const auto started = std::chrono::steady_clock::now();
        try {
            call();
            ADD_FAILURE() << name << " answered";
        } catch (const PrintServerError& e) {
            EXPECT_EQ(e.kind(), kind) << name << ": " << e.what();
        }
        EXPECT_LT(std::chrono::steady_clock::now() - started, seconds(5)) << name;
    };
    expectKind([&] { server.listDestinations(); }, "listing");
    expectKind([&] { server.submitPdf("Receipt", "Document", "%PDF-1.4"); }, "a PDF job");
    expectKind([&] { server.submitRaw("Receipt", "Receipt", "\n"); }, "a raw job");
    expectKind([&] { server.printerState("Receipt"); }, "a printer's state");
    expectKind([&] { server.jobState(1); }, "a job's state");
}

TEST(CupsPrintServerTest, NoPrintServerIsUnreachable) {
    CupsPrintServer server(at(test::closedPort()));
    expectEveryCallFails(server, PrintServerError::Kind::unreachable);
}

TEST(CupsPrintServerTest, APrintServerThatNeverAnswersTimesOut) {
    test::SilentPort silent;
    CupsPrintServer server(impatientlyAt(silent.port()));
    expectEveryCallFails(server, PrintServerError::Kind::timeout);
}

TEST(CupsPrintServerTest, AQueueNameIsCheckedBeforeItBecomesAnAddress) {
    CupsPrintServer server(at(test::closedPort()));
    for (const char* name : {"", "../admin", "a b", "x?y", "x#y", "50%"}) {
        try {
            server.submitRaw(name, "job", "\n");
            ADD_FAILURE() << name;
        } catch (const PrintServerError& e) {
            EXPECT_EQ(e.kind(), PrintServerError::Kind::refused) << name;
        }
    }
}

}  // namespace
}  // namespace pos
