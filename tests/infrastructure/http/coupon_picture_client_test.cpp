/*
 * Fetches coupon pictures from a local server and checks which answers count as a picture. A
 * coupon may carry two addresses, and the tests fix which one is used first. Anything but a
 * complete 200 answer within the size cap and the time limit gives an empty result, not an
 * exception. The tests also look at the requests the server received, since an address that must
 * not be asked for leaves no trace in the result. Several pictures are fetched together, with each
 * result in its coupon's place.
 */
#include "infrastructure/http/coupon_picture_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "support/fake_http_server.h"
#include "support/log_capture.h"

namespace pos {
namespace {

using namespace std::chrono_literals;

// The first argument is the address that is tried first. The code is fixed, so the log test can
// search for it.
CouponDto couponWith(std::optional<std::string> policyPicture, std::optional<std::string> remoteImage) {
    CouponDto coupon;
    coupon.codeRM = "C0000000000000001";
    coupon.urlImage = std::move(policyPicture);
    coupon.remoteImageUrlRM = std::move(remoteImage);
    return coupon;
}

class CouponPictureClientTest : public ::testing::Test {
protected:
    // Runs before each test on a new fixture, so the request counts start from zero. The routes
    // are set before the server starts to answer.
    void SetUp() override {
        server.on("GET", "/picture.png", [](const httplib::Request&, httplib::Response& res) {
            // The eight signature bytes of a PNG and 100 more make 108 bytes, well under the
            // client's cap of 1000.
            res.set_content(std::string("\x89PNG\r\n\x1a\n", 8) + std::string(100, 'p'), "image/png");
        });
        server.on("GET", "/remote.png",
                  [](const httplib::Request&, httplib::Response& res) { res.set_content("remote", "image/png"); });
        server.on("GET", "/missing.png", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
        server.on("GET", "/empty.png", [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
        // 5000 bytes against a cap of 1000.
        server.on("GET", "/huge.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(5000, 'x'), "image/png");
        });
        // A client that followed this redirect would leave http and read a local file.
        server.on("GET", "/moved.png", [](const httplib::Request&, httplib::Response& res) {
            res.status = 302;
            res.set_header("Location", "file:///etc/hostname");
        });
        server.start();
    }

    // Two time limits, then the largest picture in bytes.
    CouponPictureClient client{CouponPictureClient::Options{3s, 5s, 1000}};  // seconds: this server always answers
    test::FakeHttpServer server;
};

TEST_F(CouponPictureClientTest, APictureIsFetchedOnlyWhenItCanBeHadSafely) {
    struct Case {
        const char* name;
        std::optional<std::string> url;
        bool fetched;
    };
    const Case cases[] = {
        {"an answer of 200", server.baseUrl("picture.png"), true},
        {"not found", server.baseUrl("missing.png"), false},
        {"a success other than 200", server.baseUrl("empty.png"), false},
        {"more bytes than the cap", server.baseUrl("huge.png"), false},
        {"a redirect is not followed", server.baseUrl("moved.png"), false},
        {"a file address", std::string("file:///etc/hostname"), false},
        {"another scheme", std::string("ftp://127.0.0.1/picture.png"), false},
        {"a relative address", std::string("picture.png"), false},
        {"no address", std::nullopt, false},
    };
    for (const Case& c : cases) {
        const auto bytes = client.fetch(couponWith(c.url, std::nullopt));
        EXPECT_EQ(bytes.has_value(), c.fetched) << c.name;
        if (c.fetched) {
            // Four characters: the hex escape ends at "P", which is not a hex digit.
            EXPECT_EQ(bytes->substr(0, 4), "\x89PNG") << c.name;
        }
    }
    // Only the http addresses were asked for, the redirect's target never.
    EXPECT_EQ(server.requests().size(), 5u);
}

TEST_F(CouponPictureClientTest, ThePolicysPictureComesBeforeTheCouponsOwn) {
    EXPECT_EQ(client.fetch(couponWith(std::nullopt, server.baseUrl("remote.png"))), "remote");
    EXPECT_EQ(client.fetch(couponWith(server.baseUrl("picture.png"), server.baseUrl("remote.png")))->substr(0, 4),
              "\x89PNG");
    // An empty address counts as none, so the coupon's own picture is used.
    EXPECT_EQ(client.fetch(couponWith(std::string(), server.baseUrl("remote.png"))), "remote");
    // The first and third fetch asked for it. The second did not, as the policy's picture was
    // there.
    EXPECT_EQ(server.count("/remote.png"), 2u);
    EXPECT_EQ(server.count("/picture.png"), 1u);
}

TEST_F(CouponPictureClientTest, AServerThatNeverAnswersGivesNoPictureInTime) {
    test::SilentPort silent;
    CouponPictureClient impatient(CouponPictureClient::Options{300ms, 300ms, 1000});
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(impatient.fetch(couponWith("http://127.0.0.1:" + std::to_string(silent.port()) + "/p.png", {})));
    // Far above the limit of 300 ms, so a slow machine does not fail the test, but still a bound
    // on the wait.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
}

// A receipt's pictures are fetched at once: the host answers none of the
// three until it has seen all three, and a host that never answers holds
// the receipt for one time limit, not one per coupon.
TEST_F(CouponPictureClientTest, AReceiptsPicturesAreFetchedAtOnce) {
    // These three are declared before the host and so outlive it; its handler uses them by
    // reference.
    std::mutex mutex;
    std::condition_variable arrived;
    int seen = 0;
    test::FakeHttpServer host;
    host.on("GET", "/together/.*", [&](const httplib::Request& req, httplib::Response& res) {
        std::unique_lock lock(mutex);
        ++seen;
        arrived.notify_all();
        // The wait gives up the lock, so the other handlers can enter and count themselves.
        // Fetched one by one, the first request would see only itself for 10 s and go without a
        // picture.
        if (!arrived.wait_for(lock, 10s, [&] { return seen >= 3; })) return;  // 404: it came alone
        res.set_content("picture " + req.path, "image/png");
    });
    host.start();
    test::SilentPort stalled;
    const std::string stalledUrl = "http://127.0.0.1:" + std::to_string(stalled.port()) + "/p.png";

    // The coupon without an address and the stalled one stand between the others, so a result that
    // moved up a place would show.
    const std::vector<CouponDto> coupons = {
        couponWith(host.baseUrl("together/1.png"), std::nullopt),
        couponWith(std::nullopt, std::nullopt),
        couponWith(std::nullopt, stalledUrl),
        couponWith(std::nullopt, host.baseUrl("together/2.png")),
        couponWith(host.baseUrl("together/3.png"), std::nullopt),
    };
    const CouponPictureClient receiptClient;  // the receipt's own limits
    const auto pictures = receiptClient.fetchAll(coupons);

    ASSERT_EQ(pictures.size(), coupons.size());
    EXPECT_EQ(pictures[0], "picture /together/1.png");
    EXPECT_EQ(pictures[1], std::nullopt) << "no address";
    EXPECT_EQ(pictures[2], std::nullopt) << "no answer in time: the ticket goes without it";
    EXPECT_EQ(pictures[3], "picture /together/2.png");
    EXPECT_EQ(pictures[4], "picture /together/3.png");
    // The handler threads write the counter under this lock. Exactly three also means that no
    // picture was asked for twice.
    std::lock_guard lock(mutex);
    EXPECT_EQ(seen, 3);
}

TEST_F(CouponPictureClientTest, TheLogNamesTheCouponButNeverThePicturesAddress) {
    // Must exist before the fetch, or the lines it writes would not be captured.
    test::LogCapture log;
    // The 404 gives the client a failure to log, and the query holds a marker that must not appear
    // there.
    client.fetch(couponWith(server.baseUrl("missing.png?signature=s3cr3t"), std::nullopt));
    const std::string text = log.text();
    EXPECT_NE(text.find("C0000000000000001"), std::string::npos) << text;
    EXPECT_EQ(text.find("s3cr3t"), std::string::npos) << text;
}

}  // namespace
}  // namespace pos
