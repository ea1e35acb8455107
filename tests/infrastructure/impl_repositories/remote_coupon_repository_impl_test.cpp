/*
 * Runs the coupon repository through a real HTTP client against local fake servers, so both the
 * JSON sent and the handling of replies are checked. A test sets a status and reply, builds a
 * repository on the fake's base URL, calls it, then looks at the result or exception and at the
 * requests the fake recorded. Check failures are expected to keep their own error type, while
 * issue failures are sorted by whether the server may already have acted. The last test needs no
 * server, as it compares requested codes with answers in memory.
 */
#include "infrastructure/impl_repositories/remote_coupon_repository_impl.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "domain/repositories/remote_coupon_exception.h"
#include "infrastructure/http/store_server_client.h"
#include "support/fake_coupon_server.h"
#include "support/fake_http_server.h"
#include "support/streamed_reply.h"

namespace pos {
namespace {

using namespace std::chrono_literals;

// A store server whose two coupon endpoints answer with a fixed status and body.
class FakeStoreServer {
public:
    // The handlers read these members when a request arrives, so a test may set them after
    // construction as long as it does so before calling the repository.
    int status = 200;
    std::string checkReply = R"({"data":[]})";
    std::string makeReply = R"({"data":[]})";

    // The handlers capture this, so the object has to stay at one address while the server can
    // call them. Both routes are registered before start().
    FakeStoreServer() {
        fake.on("POST", "/api/coupons/check-used", [this](const httplib::Request&, httplib::Response& res) {
            res.status = status;
            res.set_content(checkReply, "application/json");
        });
        fake.on("POST", "/api/coupons/make-coupon", [this](const httplib::Request&, httplib::Response& res) {
            res.status = status;
            res.set_content(makeReply, "application/json");
        });
        fake.start();
    }

    // Each call builds a separate client on the same fake. The base URL carries the "api/" prefix,
    // which is why the routes above begin with /api/.
    RemoteCouponRepositoryImpl repository() {
        Flavor flavor;
        flavor.env = "dev";
        flavor.baseUrl = fake.baseUrl("api/");
        flavor.apiToken = "store-api-token";
        StartupSettings settings;
        settings.httpTimeout = 3s;
        return RemoteCouponRepositoryImpl(ApiCouponDataSource(StoreServerClient::build(flavor, settings)));
    }

    // Declared last and so destroyed first, while the status and replies that its handlers read
    // still exist.
    test::FakeHttpServer fake;
};

TEST(RemoteCouponRepository, PostsTheCodesInsideTheEnvelopeWithTheBearerToken) {
    FakeStoreServer server;
    server.checkReply = R"({"data":[{"barCode":"A1","available":true,"message":"ok"},)"
                        R"({"barCode":"B2","available":false,"message":"used"}]})";
    auto repository = server.repository();

    const auto answers = repository.postCheckUsed({"A1", "B2"});
    // The result is dropped because this call is made for its request body, compared below as
    // seen[1].
    repository.postCheckUsed({});

    EXPECT_EQ(answers, (std::vector<ResponseUsedCouponDto>{{"A1", true, "ok"}, {"B2", false, "used"}}));
    const auto seen = server.fake.requests();
    // An assertion that stops the test, since the lines below index both requests.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].target, "/api/coupons/check-used");
    EXPECT_EQ(seen[0].header("Authorization"), "Bearer store-api-token");
    EXPECT_EQ(seen[0].header("Content-Type"), "application/json");
    EXPECT_EQ(seen[0].body, R"({"data":{"barcodes":["A1","B2"]}})");
    EXPECT_EQ(seen[1].body, R"({"data":{"barcodes":[]}})") << "an empty check still posts the list";
}

// Whether an issue request failed as one whose answer was lost, after which
// the server may have issued coupons; false for a plain refusal.
bool lostAnswer(RemoteCouponRepository& repository) {
    // The unknown-outcome exception is also a RemoteCouponException, as the failure table below
    // relies on, so it must be caught first; in the other order a lost answer would be reported as
    // a refusal. An exception of another type leaves this function and fails the calling test.
    try {
        repository.postMakeCoupon(RequestMakeCouponDto{});
    } catch (const CouponIssueOutcomeUnknownException&) {
        return true;
    } catch (const RemoteCouponException&) {
        return false;
    }
    ADD_FAILURE() << "the issue did not fail";
    return false;
}

// Takes the settings from the caller, so that a test can choose its own timeout or reply cap and
// point at an address where no server listens.
RemoteCouponRepositoryImpl repositoryOn(const std::string& baseUrl, const StartupSettings& settings) {
    Flavor flavor;
    flavor.env = "dev";
    flavor.baseUrl = baseUrl;
    flavor.apiToken = "store-api-token";
    return RemoteCouponRepositoryImpl(ApiCouponDataSource(StoreServerClient::build(flavor, settings)));
}

TEST(RemoteCouponRepository, ACheckFailsUnchangedAndAnIssueFailsAsRemoteCouponException) {
    struct Case {
        const char* name;
        int status;
        std::string reply;
        // Picks the error expected from the check, HttpError or RecordReadError, and, inverted,
        // whether the issue counts as a lost answer. A 401 gives HttpError and false; a 200 with
        // "<html/>" gives RecordReadError and true.
        bool httpError;
    };
    const Case cases[] = {
        {"refused with 401", 401, R"({"data":[]})", true},
        {"server error", 500, "oops", true},
        // A 2xx answer that does not read: the server acted, what it issued is unknown.
        {"data is not a list", 200, R"({"data":{"barCode":"A1"}})", false},
        {"element does not read", 200, R"({"data":[{"barCode":"A1"}]})", false},
        {"body is not JSON", 200, "<html/>", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new server per case starts with an empty request record, which the count at the end of
        // the loop depends on.
        FakeStoreServer server;
        server.status = c.status;
        server.checkReply = c.reply;
        server.makeReply = c.reply;
        auto repository = server.repository();
        if (c.httpError) {
            EXPECT_THROW(repository.postCheckUsed({"A1"}), HttpError);
        } else {
            EXPECT_THROW(repository.postCheckUsed({"A1"}), RecordReadError);
        }
        EXPECT_THROW(repository.postMakeCoupon(RequestMakeCouponDto{}), RemoteCouponException);
        // This sends a second issue request, so the count below looks at the check path, which was
        // called once.
        EXPECT_EQ(lostAnswer(repository), !c.httpError) << "a refusal is told apart from an answer not read";
        EXPECT_EQ(server.fake.count("/api/coupons/check-used"), 1u) << "a refusal is not retried";
    }
}

// Only an answer the server gave, or a request that never left, says that
// nothing was issued; every answer lost on the way leaves it unknown.
TEST(RemoteCouponRepository, AnIssueWhoseAnswerWasLostIsToldApartFromARefusal) {
    using Reply = test::FakeCouponServer::IssueReply;
    struct Case {
        const char* name;
        int status;
        Reply reply;
        bool lost;
    };
    // The status alone can decide the outcome: a delivered 500 is the server's own word that it
    // failed, while 502 and 504 come from a gateway that cannot say what the server did. In the
    // last two rows the 200 does not matter, because no complete answer arrives.
    const Case cases[] = {
        {"refused", 400, Reply::delivered, false},
        {"the server failed and said so", 500, Reply::delivered, false},
        {"a gateway lost the server's answer", 504, Reply::delivered, true},
        {"a gateway got no answer it could read", 502, Reply::delivered, true},
        {"the connection drops once the request is in", 200, Reply::dropped, true},
        {"no answer in time", 200, Reply::stalled, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::FakeCouponServer server;
        server.answer(c.status, "", R"({"data":[]})");
        server.answerIssues(c.reply);
        StartupSettings settings;
        // Bounds the wait in the stalled case, which ends by this timeout.
        settings.httpTimeout = 3s;
        auto repository = repositoryOn(server.baseUrl(), settings);
        EXPECT_EQ(lostAnswer(repository), c.lost);
        // One issue seen means the request did reach the server and was not sent again after the
        // failure; a repeat could issue coupons twice.
        EXPECT_EQ(server.issues(), 1u);
    }

    StartupSettings settings;
    // Nothing listens on the closed port, so the connection fails before a request is sent and the
    // outcome is known.
    auto nowhere = repositoryOn("http://127.0.0.1:" + std::to_string(test::closedPort()) + "/api/", settings);
    EXPECT_FALSE(lostAnswer(nowhere)) << "a request that never left issued nothing";
}

// Every reply of the store server is capped by the setting: the check fails
// with the cap's own error and the issue's outcome is unknown.
TEST(RemoteCouponRepository, AReplyPastTheCapIsEndedThere) {
    // The cap is 65,536 bytes and the streamed reply 8,388,608, 128 times as much, so the limit is
    // passed long before the reply ends.
    constexpr std::size_t kCap = std::size_t{64} * 1024;
    auto sent = std::make_shared<std::atomic<std::size_t>>(0);
    test::FakeHttpServer fake;
    for (const char* path : {"/api/coupons/check-used", "/api/coupons/make-coupon"}) {
        fake.on("POST", path, [sent](const httplib::Request&, httplib::Response& res) {
            test::streamJson(res, std::size_t{8} * 1024 * 1024, false, sent);
        });
    }
    fake.start();
    StartupSettings settings;
    settings.httpTimeout = 60s;  // ample: the cap, not the clock, must end the transfer
    settings.httpMaxReplyBytes = kCap;
    auto repository = repositoryOn(fake.baseUrl("api/"), settings);

    try {
        repository.postCheckUsed({"A1"});
        ADD_FAILURE() << "the whole reply was read";
    } catch (const HttpReplyTooLargeError& e) {
        // The error carries the configured cap, which shows that the setting reached the client.
        EXPECT_EQ(e.capBytes, kCap);
    }
    // The issue request had arrived before its reply was cut off, so coupons may exist.
    EXPECT_TRUE(lostAnswer(repository));
}

TEST(RemoteCouponRepository, IssuesCouponsFromTheRequestBody) {
    FakeStoreServer server;
    server.makeReply = R"({"data":[{"id":5,"barcode":"12345678901234567","validFromDate":"2024-03-01T00:00:00Z",)"
                       R"("validToDate":"2024-03-31T00:00:00Z","createdAt":"2024-03-01T00:00:00Z",)"
                       R"("updatedAt":"2024-03-01T00:00:00Z","status":"active","discountType":"amount",)"
                       R"("discountAmount":100}]})";
    auto repository = server.repository();

    const auto coupons =
        repository.postMakeCoupon(RequestMakeCouponDto{1500, "order-uuid", {{"4901", 3}}, "S01", std::string("12")});

    ASSERT_EQ(coupons.size(), 1u);
    EXPECT_EQ(coupons[0].id, 5);
    EXPECT_EQ(coupons[0].discountType, CouponType::amount);
    // The body is compared as text, so field order and JSON types count too: the amount 1500 is a
    // bare number, the customer "12" a quoted string.
    EXPECT_EQ(server.fake.requests().at(0).body,
              R"({"data":{"invoiceAmount":1500,"invoiceId":"order-uuid","productList":[{"productCode":"4901",)"
              R"("quantity":3}],"storeCode":"S01","customerId":"12"}})");
}

TEST(RemoteCouponRepository, OnlyCodesAnsweredAvailableArePassed) {
    struct Case {
        const char* name;
        std::vector<std::string> requested;
        std::vector<ResponseUsedCouponDto> answers;
        std::vector<std::string> unavailable;
    };
    // A requested code passes when it is answered available and not also refused, so silence
    // counts as refusal and a refusal outweighs an approval. For A and B with an answer for A
    // alone, B is returned. Answers for codes that were not requested, such as X, add nothing.
    const Case cases[] = {
        {"all available", {"A", "B"}, {{"A", true, ""}, {"B", true, ""}}, {}},
        {"one refused", {"A", "B"}, {{"A", true, ""}, {"B", false, ""}}, {"B"}},
        {"one left out of the answer", {"A", "B"}, {{"A", true, ""}}, {"B"}},
        {"empty answer", {"A"}, {}, {"A"}},
        {"answered both ways", {"A"}, {{"A", true, ""}, {"A", false, ""}}, {"A"}},
        {"nothing asked", {}, {{"X", false, ""}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RemoteCouponRepository::unavailableCodes(c.requested, c.answers), c.unavailable);
    }
}

}  // namespace
}  // namespace pos
