/*
 * Gives UpdateChecker canned answers first, then real ones from local HTTP servers, and checks
 * what check() returns. It must yield a version only when the feed offers one newer than the given
 * 1.0.0. A broken feed, a refused connection or a time-out gives an empty result, not an
 * exception, and the first test also looks for the reason and the feed's address in the log.
 */
#include "startup/update_checker.h"

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "support/fake_http_server.h"
#include "support/log_capture.h"

namespace pos {
namespace {

using namespace std::chrono_literals;

std::string feedOffering(const std::string& version) {
    return "<rss><channel><item><title>v</title><enclosure url=\"https://u.example/p.msi\" sparkle:version=\"" +
           version + "\"/></item></channel></rss>";
}

// The text moves into the returned function, which hands out a copy at each call and ignores the
// address it is asked for.
UpdateChecker::Fetch answering(std::string text) {
    return [text = std::move(text)](const std::string&) { return text; };
}

TEST(UpdateChecker, ANewerVersionIsWrittenToTheLogAndNothingElse) {
    struct Case {
        const char* name;
        UpdateChecker::Fetch fetch;
        std::optional<std::string> newer;
        const char* logged;
    };
    // An offered 1.0 counts as equal to the installed 1.0.0, so a missing part is taken as 0.
    // 0.9.9 is older by its first part, 0 against 1, although its later parts are larger.
    const Case cases[] = {
        {"newer", answering(feedOffering("1.1.0")), "1.1.0", "a newer version 1.1.0 is offered by"},
        {"the same", answering(feedOffering("1.0")), std::nullopt, "version 1.0 is the newest"},
        {"older", answering(feedOffering("0.9.9")), std::nullopt, "version 0.9.9 is the newest"},
        {"no version", answering("<rss><channel/></rss>"), std::nullopt, "no release names a version"},
        {"not a feed", answering("<html>Gateway Timeout"), std::nullopt, "not a readable appcast"},
        {"no answer", [](const std::string&) -> std::string { throw std::runtime_error("connection refused"); },
         std::nullopt, "connection refused"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::LogCapture log;
        const auto found = UpdateChecker("https://feed.example/appcast.xml", "1.0.0", c.fetch).check();
        // Turns the result into an optional string, so one comparison covers a missing result, an
        // unwanted one and a wrong version.
        EXPECT_EQ(found ? std::optional(found->version) : std::nullopt, c.newer);
        EXPECT_NE(log.text().find(c.logged), std::string::npos) << log.text();
        EXPECT_NE(log.text().find("https://feed.example/appcast.xml"), std::string::npos) << "names the feed";
    }
}

TEST(UpdateChecker, AsksTheFeedOverHttpWithinItsTimeLimits) {
    test::FakeHttpServer feed;
    feed.on("GET", "/appcast.xml", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(feedOffering("2.0.0"), "application/rss+xml");
    });
    // The target is the working feed, so a client that followed the redirect would find 2.0.0 and
    // raise the request count checked at the end from 1 to 2.
    feed.on("GET", "/moved.xml", [](const httplib::Request&, httplib::Response& res) {
        res.status = 302;
        res.set_header("Location", "/appcast.xml");
    });
    feed.start();
    test::SilentPort silent;
    // Seconds for a server that answers; the short limits only for the one
    // that never does, so that they alone end its wait.
    const auto fetch = UpdateChecker::overHttp(3s, 10s, 64 * 1024);
    const auto impatient = UpdateChecker::overHttp(300ms, 500ms, 64 * 1024);

    const auto found = UpdateChecker(feed.baseUrl("appcast.xml"), "1.0.0", fetch).check();
    // Ends the test when nothing was found, as the next line dereferences the result.
    ASSERT_TRUE(found);
    EXPECT_EQ(found->version, "2.0.0");

    const std::string nowhere[] = {
        feed.baseUrl("moved.xml"),                                            // a redirect is not followed
        feed.baseUrl("missing.xml"),                                          // 404
        "http://127.0.0.1:" + std::to_string(test::closedPort()) + "/a.xml",  // nobody listens
        "file:///etc/hostname",                                               // not the web
    };
    for (const auto& url : nowhere) EXPECT_FALSE(UpdateChecker(url, "1.0.0", fetch).check()) << url;
    const auto silentUrl = "http://127.0.0.1:" + std::to_string(silent.port()) + "/a.xml";
    EXPECT_FALSE(UpdateChecker(silentUrl, "1.0.0", impatient).check()) << "nobody answers";
    EXPECT_EQ(feed.count("/appcast.xml"), 1u);
}

}  // namespace
}  // namespace pos
