#include "platform/cups_print_server.h"

#include <gtest/gtest.h>

#include <chrono>

#include "support/fake_http_server.h"

namespace pos {
namespace {

using std::chrono::milliseconds;

CupsPrintServerOptions at(int port) {
    CupsPrintServerOptions options;
    options.server = "127.0.0.1";
    options.port = port;
    options.connectTimeout = milliseconds(200);
    options.callTimeout = milliseconds(200);
    options.jobTimeout = milliseconds(200);
    return options;
}

// Every call answers an error of the expected kind, none waits for long.
void expectEveryCallFails(CupsPrintServer& server, PrintServerError::Kind kind) {
    const auto started = std::chrono::steady_clock::now();
    auto expectKind = [&](auto call, const char* name) {
        try {
            call();
            ADD_FAILURE() << name << " answered";
        } catch (const PrintServerError& e) {
            EXPECT_EQ(e.kind(), kind) << name << ": " << e.what();
        }
    };
    expectKind([&] { server.listDestinations(); }, "listing");
    expectKind([&] { server.submitPdf("Receipt", "Document", "%PDF-1.4"); }, "a PDF job");
    expectKind([&] { server.submitRaw("Receipt", "Receipt", "\n"); }, "a raw job");
    expectKind([&] { server.printerState("Receipt"); }, "a printer's state");
    expectKind([&] { server.jobState(1); }, "a job's state");
    // Five calls, each bounded by its connect and call limits.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

TEST(CupsPrintServerTest, NoPrintServerIsUnreachable) {
    CupsPrintServer server(at(test::closedPort()));
    expectEveryCallFails(server, PrintServerError::Kind::unreachable);
}

TEST(CupsPrintServerTest, APrintServerThatNeverAnswersTimesOut) {
    test::SilentPort silent;
    CupsPrintServer server(at(silent.port()));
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
