/*
 * Runs the HTTP client against local servers and checks what goes over the wire, what comes back
 * and how each failure is reported. A request passes the interceptors, goes out and ends as a
 * reply or as an HttpError, whose kind and sent flag the tests compare. Limits on time and reply
 * size are forced with servers that stay silent or send too much. Further tests cover requests
 * sent together, TLS with certificates made for the test, and connections kept between requests.
 * The last ones read the captured log to see what the log interceptor leaves out.
 */
#include "infrastructure/http/http_client.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>

#include <gtest/gtest.h>

#include "domain/core/failure_kind.h"
#include "infrastructure/http/log_interceptor.h"
#include "support/fake_http_server.h"
#include "support/log_capture.h"
#include "support/patience.h"
#include "support/streamed_reply.h"
#include "support/temp_folder.h"
#include "support/test_pki.h"

namespace pos {
namespace {

using namespace std::chrono_literals;

// Short limits for a local server. Tests that need others overwrite the fields before they build
// the client.
HttpClientOptions optionsFor(const std::string& baseUrl) {
    HttpClientOptions options;
    options.baseUrl = baseUrl;
    options.connectTimeout = 2s;
    options.timeout = 3s;
    return options;
}

TEST(HttpClient, SendsMethodPathHeadersAndJsonBodyAndReadsTheReply) {
    test::FakeHttpServer fake;
    fake.on("POST", "/api/coupons/check-used", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"data":[]})", "application/json");
    });
    fake.start();
    // The base ends in "api/" and the request path has no leading slash, so together they give
    // "/api/coupons/check-used".
    auto options = optionsFor(fake.baseUrl("api/"));
    options.defaultHeaders = {{"Authorization", "Bearer abc"}};
    HttpClient client(options);

    // The nested braces make {"data":{"barcodes":["A"]}}.
    const HttpResponse reply = client.post("coupons/check-used", Json{{"data", {{"barcodes", {"A"}}}}});

    EXPECT_EQ(reply.status, 200);
    // The empty array is spelled out because empty braces would make a null.
    EXPECT_EQ(reply.json(), Json({{"data", Json::array()}}));
    const auto seen = fake.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].target, "/api/coupons/check-used");
    EXPECT_EQ(seen[0].header("Authorization"), "Bearer abc");
    EXPECT_EQ(seen[0].header("Content-Type"), "application/json");
    // Compared after parsing, so spacing and key order in the sent text don't matter.
    EXPECT_EQ(Json::parse(seen[0].body), Json({{"data", {{"barcodes", {"A"}}}}}));
}

TEST(HttpClient, EveryFailureIsAnHttpErrorOfItsKind) {
    test::FakeHttpServer fake;
    fake.on("GET", "/refused", [](const httplib::Request&, httplib::Response& res) {
        res.status = 503;
        res.set_content("busy", "text/plain");
    });
    fake.start();
    test::SilentPort silent;

    // A server that answers, or none that listens, is given seconds: only the
    // one that never answers meets its limit, so a busy machine changes no kind.
    struct Case {
        const char* name;
        std::string url;
        HttpError::Kind kind;
        std::optional<long> status;
        bool sent;  // whether the server may have had the request
        std::optional<std::chrono::milliseconds> limit;
    };
    // The sent flag is false only where no connection came about. After a timeout it is true,
    // since the server may have had the request although no reply came.
    const Case cases[] = {
        {"status outside 2xx", fake.baseUrl("refused"), HttpError::Kind::badResponse, 503, true, std::nullopt},
        {"nothing listens", "http://127.0.0.1:" + std::to_string(test::closedPort()) + "/", HttpError::Kind::connection,
         std::nullopt, false, std::nullopt},
        {"a server that never answers", "http://127.0.0.1:" + std::to_string(silent.port()) + "/",
         HttpError::Kind::timeout, std::nullopt, true, 400ms},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The base stays empty because the cases hold complete addresses.
        auto options = optionsFor("");
        if (c.limit) options.timeout = *c.limit;
        HttpClient client(options);
        const auto started = std::chrono::steady_clock::now();
        // The kind, status and sent flag are read from the exception, so a plain EXPECT_THROW
        // would not do.
        try {
            client.get(c.url);
            ADD_FAILURE() << "no error";
        } catch (const HttpError& e) {
            EXPECT_EQ(e.kind, c.kind) << e.what();
            EXPECT_EQ(e.status(), c.status);
            EXPECT_EQ(e.requestSent, c.sent);
        }
        if (c.limit) {
            // Far above the limit and below the client's default of 30 s.
            EXPECT_LT(std::chrono::steady_clock::now() - started, 20s) << "the request's own limit ended it";
        }
    }
}

// A reply past the cap is ended there, whether its length is announced or it
// streams on; a client that sets no cap has the default one.
TEST(HttpClient, AReplyPastTheCapEndsTheTransferWithItsOwnError) {
    // 65536 bytes. The cases around it show that the cap itself is still allowed: 65536 bytes are
    // read, 65537 are refused.
    constexpr std::size_t kSmallCap = std::size_t{64} * 1024;
    struct Case {
        const char* name;
        std::size_t cap;  // 0: the options' default
        std::size_t bytes;
        bool announced;
        bool tooLarge;
    };
    const Case cases[] = {
        {"a long stream under the default cap", 0, std::size_t{64} * 1024 * 1024, false, true},
        {"a long stream under a set cap", kSmallCap, std::size_t{64} * 1024 * 1024, false, true},
        {"a length announced past the cap", kSmallCap, std::size_t{1024} * 1024, true, true},
        {"one byte past the cap", kSmallCap, kSmallCap + 1, false, true},
        {"exactly the cap", kSmallCap, kSmallCap, false, false},
        {"exactly the cap, announced", kSmallCap, kSmallCap, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Counts the bytes the server hands out. It is shared with the handler, so it lives as
        // long as either side uses it.
        auto sent = std::make_shared<std::atomic<std::size_t>>(0);
        test::FakeHttpServer fake;
        // The case is captured by reference; the table outlives each server, which lasts for one
        // round of the loop.
        fake.on("GET", "/answer", [&c, sent](const httplib::Request&, httplib::Response& res) {
            test::streamJson(res, c.bytes, c.announced, sent);
        });
        fake.start();
        auto options = optionsFor(fake.baseUrl());
        options.timeout = 60s;  // ample: the cap, not the clock, must end the transfer
        if (c.cap > 0) options.maxBodyBytes = c.cap;
        // The cap that must appear in the error: the one set by the case, or the default where the
        // case has 0.
        const std::size_t cap = c.cap > 0 ? c.cap : kDefaultMaxReplyBytes;
        HttpClient client(options);

        if (!c.tooLarge) {
            EXPECT_EQ(client.get("answer").body.size(), c.bytes);
            continue;
        }
        try {
            client.get("answer");
            ADD_FAILURE() << "the whole reply was read";
        } catch (const HttpReplyTooLargeError& e) {
            // The error has its own type, which carries the cap, and also a kind for callers that
            // catch it as an HttpError.
            EXPECT_EQ(e.kind, HttpError::Kind::tooLarge);
            EXPECT_EQ(e.capBytes, cap);
        }
        // What the server got out before the client hung up: the cap and what
        // the sockets between them hold, never the whole stream.
        EXPECT_LT(sent->load(), std::max<std::size_t>(c.bytes / 2, cap + std::size_t{16} * 1024 * 1024))
            << sent->load();
    }
}

TEST(HttpClient, SendAllRunsTheRequestsAtOnceAndAnswersEachInItsPlace) {
    // Each answer waits until every request has arrived: one after another,
    // the first would wait in vain.
    std::mutex mutex;
    std::condition_variable arrived;
    int waiting = 0;
    test::FakeHttpServer fake;
    fake.on("GET", "/together/.*", [&](const httplib::Request& req, httplib::Response& res) {
        std::unique_lock lock(mutex);
        ++waiting;
        arrived.notify_all();
        // Waiting releases the lock, so the other handlers can raise the count. The last to arrive
        // wakes the rest.
        if (!arrived.wait_for(lock, 10s, [&] { return waiting >= 3; })) return;  // 404: alone
        res.set_content(req.path, "text/plain");
    });
    fake.on("GET", "/refused", [](const httplib::Request&, httplib::Response& res) { res.status = 503; });
    fake.start();
    auto options = optionsFor(fake.baseUrl());
    // Longer than the handler's wait of 10 s, so requests sent one by one would end in a 404 and
    // not in a timeout.
    options.timeout = 15s;
    HttpClient client(options);

    // Only the paths are set, so the requests rely on the default method being GET. The two that
    // fail stand between the three that succeed: a failure must neither stop the others nor shift
    // their places.
    std::vector<HttpRequest> requests(5);
    requests[0].path = "together/a";
    requests[1].path = "refused";
    requests[2].path = "together/b";
    requests[3].path = "http://127.0.0.1:" + std::to_string(test::closedPort()) + "/";
    requests[4].path = "together/c";
    auto outcomes = client.sendAll(requests);

    ASSERT_EQ(outcomes.size(), 5u);
    for (const auto& [i, body] :
         std::vector<std::pair<int, std::string>>{{0, "/together/a"}, {2, "/together/b"}, {4, "/together/c"}}) {
        // Stops the test before the next line reads a response that isn't there.
        ASSERT_TRUE(outcomes[i].response) << i;
        EXPECT_EQ(outcomes[i].response->body, body);
    }
    // The callback runs only for an HttpError. For any other error, or none, the result stays
    // empty and the comparison fails.
    auto kindOf = [](const HttpOutcome& outcome) -> std::optional<HttpError::Kind> {
        std::optional<HttpError::Kind> kind;
        onFailureOf<HttpError>(outcome.error, [&kind](const HttpError& e) { kind = e.kind; });
        return kind;
    };
    ASSERT_FALSE(outcomes[1].response);
    EXPECT_EQ(kindOf(outcomes[1]), HttpError::Kind::badResponse);
    ASSERT_FALSE(outcomes[3].response);
    EXPECT_EQ(kindOf(outcomes[3]), HttpError::Kind::connection);
}

TEST(HttpClient, InterceptorsSeeRequestsInOrderAndMayResolveAnError) {
    test::FakeHttpServer fake;
    fake.on("GET", "/gone", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    fake.start();

    // Writes each call into a trace shared by both interceptors. The trace is held by plain
    // pointer, so it must outlive the client; it is declared before it.
    struct Recorder : HttpInterceptor {
        std::string name;
        std::vector<std::string>* trace;
        bool resolve = false;
        Recorder(std::string n, std::vector<std::string>* t, bool r) : name(std::move(n)), trace(t), resolve(r) {}
        void onRequest(HttpRequest& request) override {
            trace->push_back(name + ".request");
            // Adds the header only if it is absent, so the value names the interceptor that saw
            // the request first.
            request.headers.try_emplace("X-Seen-By", name);
        }
        // An empty result passes the error on to the next interceptor. A response ends the
        // failure, and the caller gets it as a normal reply.
        std::optional<HttpResponse> onError(const HttpError& error) override {
            trace->push_back(name + ".error " + std::to_string(error.status().value_or(0)));
            if (!resolve) return std::nullopt;
            return HttpResponse{200, {}, R"({"cached":true})"};
        }
    };
    std::vector<std::string> trace;
    HttpClient client(optionsFor(fake.baseUrl()));
    client.addInterceptor(std::make_shared<Recorder>("first", &trace, false));
    client.addInterceptor(std::make_shared<Recorder>("second", &trace, true));

    // Does not throw in spite of the 404, because the second interceptor supplies a response.
    const auto reply = client.get("gone");

    EXPECT_EQ(reply.json(), Json({{"cached", true}}));
    // Errors go through the interceptors in the order they were added, the same as requests, not
    // in reverse.
    EXPECT_EQ(trace,
              (std::vector<std::string>{"first.request", "second.request", "first.error 404", "second.error 404"}));
    EXPECT_EQ(fake.requests().at(0).header("X-Seen-By"), "first");
}

class HttpClientTls : public ::testing::Test {
protected:
    test::TempFolder folder;
    // Must stay below the folder: members are initialised in the order of declaration, and the
    // certificates are written into that folder.
    test::TestPki pki = test::TestPki::make(folder.path());
};

TEST_F(HttpClientTls, VerifiesTheServerAgainstTheGivenAuthority) {
    test::FakeHttpServer fake(pki.serverCertFile, pki.serverKeyFile);
    fake.on("GET", "/v1/ping",
            [](const httplib::Request&, httplib::Response& res) { res.set_content("{}", "application/json"); });
    fake.start();

    // No authority file is set, so the test's own authority is unknown to this client.
    HttpClient untrusting(optionsFor(fake.baseUrl("v1/")));
    try {
        untrusting.get("ping");
        ADD_FAILURE() << "a certificate from an unknown authority must be refused";
    } catch (const HttpError& e) {
        EXPECT_FALSE(e.requestSent) << "nothing goes out over an unverified connection";
    }
    // The handshake fails before any HTTP is sent, so the server records no request.
    EXPECT_TRUE(fake.requests().empty());

    auto options = optionsFor(fake.baseUrl("v1/"));
    options.caFile = pki.caFile;
    HttpClient trusting(options);
    EXPECT_EQ(trusting.get("ping").status, 200);
}

TEST_F(HttpClientTls, PresentsTheClientCertificateFromMemory) {
    // The third argument is the authority for client certificates; with it the server demands one
    // from each client.
    test::FakeHttpServer fake(pki.serverCertFile, pki.serverKeyFile, pki.caFile);
    fake.on("GET", "/v1/ping",
            [](const httplib::Request&, httplib::Response& res) { res.set_content("{}", "application/json"); });
    fake.start();

    auto options = optionsFor(fake.baseUrl("v1/"));
    options.caFile = pki.caFile;
    // It trusts the server already, so the missing client certificate is what makes the request
    // fail.
    HttpClient anonymous(options);
    EXPECT_THROW(anonymous.get("ping"), HttpError) << "the server requires a client certificate";

    // Certificate and key are copied from the PEM text in memory; no file path is given to the
    // client.
    auto identity = std::make_shared<TlsIdentity>();
    identity->certificateChain.assign(pki.clientCertPem.begin(), pki.clientCertPem.end());
    identity->privateKey.assign(pki.clientKeyPem.begin(), pki.clientKeyPem.end());
    options.identity = identity;
    HttpClient identified(options);
    EXPECT_EQ(identified.get("ping").status, 200);
}

// Lets a silent handler answer: once the test has its outcome, at the latest
// when the test ends.
struct Release {
    std::promise<void> promise;
    // Taken from the promise above, which must therefore be declared first. A shared future can be
    // copied into handlers and waited on by several threads.
    std::shared_future<void> released = promise.get_future().share();
    bool done = false;
    void now() {
        // A second set_value would throw, and now() runs twice when a test calls it before the
        // destructor does.
        if (!done) promise.set_value();
        done = true;
    }
    // Also covers a test that ends early at a failed ASSERT, so no handler is left waiting.
    ~Release() { now(); }
};

// A client that keeps its connections sends a series of requests over one
// TLS connection; each request still ends at its own time limit, and the
// next one goes on over a new connection. Every request that must answer has
// seconds; the one that meets its limit goes to a handler that never answers
// while the client waits.
TEST_F(HttpClientTls, KeptConnectionsCarryTheNextRequestEachWithinItsOwnLimit) {
    test::FakeHttpServer fake(pki.serverCertFile, pki.serverKeyFile);
    // Declared after the server and so destroyed before it: a waiting handler is let go before the
    // server shuts down.
    Release release;
    fake.on("GET", "/v1/ping",
            [](const httplib::Request&, httplib::Response& res) { res.set_content("{}", "application/json"); });
    // The handler holds its own copy of the future and needs no reference to the test's object.
    fake.on("GET", "/v1/silent", [released = release.released](const httplib::Request&, httplib::Response& res) {
        // A client without a limit gets its answer only after the test's patience.
        released.wait_for(test::kPatience);
        res.set_content("{}", "application/json");
    });
    fake.start();

    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "connections kept" : "a connection per request");
        // The server keeps the requests of the earlier round, so this round's two start at this
        // index.
        const auto before = fake.requests().size();
        auto options = optionsFor(fake.baseUrl("v1/"));
        options.caFile = pki.caFile;
        options.keepConnections = keep;
        HttpClient client(options);
        EXPECT_EQ(client.get("ping").status, 200);
        EXPECT_EQ(client.get("ping").status, 200);
        const auto seen = fake.requests();
        ASSERT_EQ(seen.size(), before + 2);
        // The client's port tells the connections apart: the same port means that the second
        // request used the first one's connection, a different port that it opened its own.
        EXPECT_EQ(seen[before].remotePort == seen[before + 1].remotePort, keep);
    }

    auto options = optionsFor(fake.baseUrl("v1/"));
    options.caFile = pki.caFile;
    options.keepConnections = true;
    HttpClient client(options);
    // Opens the connection that is then kept, so the silent request starts with one ready for
    // reuse.
    EXPECT_EQ(client.get("ping").status, 200);
    const auto started = std::chrono::steady_clock::now();
    try {
        client.get("silent");
        ADD_FAILURE() << "no time limit";
    } catch (const HttpError& e) {
        EXPECT_EQ(e.kind, HttpError::Kind::timeout) << e.what();
    }
    // Far above the limit of 3 s and below the handler's patience.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 20s) << "the request's own limit ended it";
    // Frees the handler. Its late answer belongs to the request that was given up and must not be
    // read as the reply to the next one.
    release.now();
    EXPECT_EQ(client.get("ping").status, 200);
}

TEST(LogInterceptor, MasksSecretHeadersAndBodyValues) {
    test::FakeHttpServer fake;
    fake.on("POST", "/login", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"auth":{"client_token":"hvs.REPLYTOKEN77","lease_duration":60},"note":"visible-note"})",
                        "application/json");
    });
    fake.start();
    // In place before the client logs anything, so the whole exchange is captured.
    test::LogCapture log;
    auto options = optionsFor(fake.baseUrl());
    // The first four must be masked by the header's name. The last is an ordinary one and must
    // stay readable.
    options.defaultHeaders = {{"Authorization", "Bearer APITOKEN55"},
                              {"X-Auth-Token", "STAFF-TOKEN-99"},
                              {"X-Vault-Token", "hvs.VAULT88"},
                              {"X-User-Id", "STAFFCODE4711"},
                              {"X-Trace", "visible-trace"}};
    HttpClient client(options);
    // Full detail writes headers and bodies, so masking is all that keeps the values out of the
    // log.
    client.addInterceptor(std::make_shared<LogInterceptor>(LogInterceptor::Detail::full));

    client.post("login", Json{{"password", "PW-in-body-123"}, {"refreshToken", "RT-321"}, {"store", "visible-store"}});

    const std::string text = log.text();
    // Covers the three places a value can come from: request headers, the request body and the
    // reply, where the token lies one level down.
    for (const char* secret : {"APITOKEN55", "STAFF-TOKEN-99", "hvs.VAULT88", "STAFFCODE4711", "PW-in-body-123",
                               "RT-321", "hvs.REPLYTOKEN77"}) {
        EXPECT_EQ(text.find(secret), std::string::npos) << secret;
    }
    // Without these the test would also pass if the interceptor wrote nothing at all or masked
    // everything.
    for (const char* visible : {"visible-trace", "visible-store", "visible-note", "/login"}) {
        EXPECT_NE(text.find(visible), std::string::npos) << visible;
    }
}

TEST(LogInterceptor, SummaryWritesNeitherHeadersNorBodies) {
    test::FakeHttpServer fake;
    fake.on("GET", "/secret", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"data":{"data":{"API_TOKEN":"plain-but-secret"}}})", "application/json");
    });
    fake.start();
    test::LogCapture log;
    HttpClient client(optionsFor(fake.baseUrl()));
    // Summary detail leaves bodies out as a whole, so even the key names in the reply must be
    // missing from the log.
    client.addInterceptor(std::make_shared<LogInterceptor>(LogInterceptor::Detail::summary));

    client.get("secret");

    const std::string text = log.text();
    EXPECT_EQ(text.find("plain-but-secret"), std::string::npos);
    EXPECT_EQ(text.find("API_TOKEN"), std::string::npos);
    // What remains is the method with the full address, and the status.
    EXPECT_NE(text.find("GET " + fake.baseUrl("secret")), std::string::npos);
    EXPECT_NE(text.find("status 200"), std::string::npos);
}

}  // namespace
}  // namespace pos
