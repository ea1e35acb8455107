/*
 * Runs an HTTP client with the token interceptor attached against a fake server in the same
 * process, and checks what reaches the server, what the caller gets and what the token manager
 * holds afterwards. A call with a stale token is refused with 401, a POST to the base address
 * fetches a new token, the manager publishes it and the call is sent again; the tests vary where
 * this chain stops. Client wires these parts together and records the published changes.
 * TokenServer is set up through its fields after construction but before the first request,
 * because its handlers read them as requests arrive.
 */
#include "infrastructure/auth/oauth2_interceptor.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>

#include <gtest/gtest.h>

#include "domain/dtos/authentication_dto.h"
#include "support/fake_http_server.h"

namespace pos {
namespace {

using namespace std::chrono_literals;

// A store server that accepts only the token "fresh" and refreshes at its
// base address. Stale requests are held until `holdStale` of them arrived, so
// that they are refused together.
class TokenServer {
public:
    // With 1, a refused request satisfies the wait by its own arrival and is answered at once; a
    // higher number needs that many calls running at the same time.
    int holdStale = 1;
    int refreshStatus = 200;
    // Carries the token that /api/data accepts and a user id unlike the one in kStale, so a test
    // can tell that both fields were replaced.
    std::string refreshReply = R"({"authToken":"fresh","userId":"u-2"})";
    // Refuses even the token that the refresh handed out, so the second attempt of a call gets 401
    // as well.
    bool refuseEverything = false;

    // The handlers capture this, so the object has to stay where it was built.
    TokenServer() {
        fake.on("GET", "/api/data", [this](const httplib::Request& req, httplib::Response& res) {
            if (!refuseEverything && req.get_header_value("X-Auth-Token") == "fresh") {
                res.set_content(R"({"ok":true})", "application/json");
                return;
            }
            // With holdStale at 2, the first refused request sets stale to 1 and waits; the second
            // sets it to 2, wakes the first and passes its own wait, and both get their 401. The
            // count is not reset, so later refusals do not wait. The 10 s bound lets a test fail
            // when the other request does not come, instead of hanging.
            std::unique_lock lock(mutex);
            ++stale;
            arrived.notify_all();
            arrived.wait_for(lock, 10s, [this] { return stale >= holdStale; });
            res.status = 401;
        });
        fake.on("POST", "/api/", [this](const httplib::Request&, httplib::Response& res) {
            ++refreshes;
            res.status = refreshStatus;
            res.set_content(refreshReply, "application/json");
        });
        fake.start();
    }

    test::FakeHttpServer fake;
    std::atomic<int> refreshes{0};
    std::mutex mutex;
    std::condition_variable arrived;
    int stale = 0;
};

// The manager's callback holds this, so a Client must not be moved or copied. The list of changes
// is declared first so that it is built before the manager and destroyed after it. It has no lock:
// the tests read it once their calls have returned.
struct Client {
    std::vector<std::optional<AuthenticationDto>> changes;
    std::shared_ptr<Oauth2Manager<AuthenticationDto>> manager;
    std::shared_ptr<HttpClient> http;

    Client(const std::string& baseUrl, std::optional<AuthenticationDto> initial) {
        HttpClientOptions options;
        options.baseUrl = baseUrl;
        options.timeout = 15s;  // past the server's hold of a stale request
        manager = std::make_shared<Oauth2Manager<AuthenticationDto>>(
            std::move(initial), [this](const std::optional<AuthenticationDto>& t) { changes.push_back(t); });
        http = std::make_shared<HttpClient>(options);
        // The interceptor takes the client it is attached to, so that client has to exist first.
        // The second client carries no interceptor, so requests sent through it are not
        // intercepted in turn.
        http->addInterceptor(std::make_shared<Oauth2Interceptor<AuthenticationDto>>(
            http, std::make_shared<HttpClient>(options),
            [](const Json& reply) { return fromJson<AuthenticationDto>(reply); }, "", manager));
    }
};

const AuthenticationDto kStale{"stale", "u-1"};
// Equals what the default refreshReply reads as.
const AuthenticationDto kFresh{"fresh", "u-2"};

TEST(Oauth2Interceptor, PutsTheTokenInForceOnRequestsUnlessTheyCarryTheirOwn) {
    test::FakeHttpServer fake;
    fake.on("GET", "/echo",
            [](const httplib::Request&, httplib::Response& res) { res.set_content("{}", "application/json"); });
    fake.start();

    struct Case {
        const char* name;
        std::optional<AuthenticationDto> token;
        HttpHeaders own;
        std::string authToken, userId;
    };
    // Without a token both headers are still sent, with the text null. A request's own
    // X-Auth-Token wins over the held one, but the user id still comes from the held token: mine
    // goes out with user-9.
    const Case cases[] = {
        {"no token held", std::nullopt, {}, "null", "null"},
        {"token held", AuthenticationDto{"tok-1", "user-9"}, {}, "tok-1", "user-9"},
        {"request's own token kept",
         AuthenticationDto{"tok-1", "user-9"},
         {{"X-Auth-Token", "mine"}},
         "mine",
         "user-9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Client client(fake.baseUrl(), c.token);
        HttpRequest request;
        request.path = "echo";
        request.headers = c.own;
        client.http->send(request);
        // The cases share the server, so the last request is the one of this case.
        const auto seen = fake.requests().back();
        EXPECT_EQ(seen.header("X-Auth-Token"), c.authToken);
        EXPECT_EQ(seen.header("X-User-Id"), c.userId);
    }
}

TEST(Oauth2Interceptor, TwoRequestsRefusedTogetherCauseOneRefresh) {
    TokenServer server;
    server.holdStale = 2;
    Client client(server.fake.baseUrl("api/"), kStale);

    auto call = [&] { return client.http->get("data").json(); };
    // launch::async is needed: a deferred call would start only at get(), so the first would sit
    // out the server's hold before the second was even sent.
    auto first = std::async(std::launch::async, call);
    auto second = std::async(std::launch::async, call);

    EXPECT_EQ(first.get(), Json({{"ok", true}}));
    EXPECT_EQ(second.get(), Json({{"ok", true}}));
    // Two refused calls and their two repeats make the 4 data requests, and both repeats rely on
    // the same refresh.
    EXPECT_EQ(server.refreshes, 1);
    EXPECT_EQ(server.fake.count("/api/data"), 4u);
    EXPECT_EQ(client.manager->current(), kFresh);
    // One entry, because the initial token is not reported as a change and the shared refresh is
    // published once.
    EXPECT_EQ(client.changes, (std::vector<std::optional<AuthenticationDto>>{kFresh}));
    const auto refresh = server.fake.requests();
    const auto it = std::find_if(refresh.begin(), refresh.end(), [](const auto& r) { return r.target == "/api/"; });
    ASSERT_NE(it, refresh.end());
    EXPECT_EQ(Json::parse(it->body), Json({{"refreshToken", ""}}));
}

TEST(Oauth2Interceptor, AFailedRefreshLogsOutAndFailsWithTheRefreshError) {
    struct Case {
        const char* name;
        int status;
        std::string reply;
        bool httpError;
    };
    // The second reply has status 200 but names its field token rather than authToken, so it fails
    // while being read and not as an HTTP error.
    const Case cases[] = {
        {"refused", 500, R"({"error":"down"})", true},
        {"unreadable answer", 200, R"({"token":"x"})", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TokenServer server;
        server.refreshStatus = c.status;
        server.refreshReply = c.reply;
        Client client(server.fake.baseUrl("api/"), kStale);
        try {
            client.http->get("data");
            ADD_FAILURE() << "the call succeeded";
        } catch (const HttpError& e) {
            EXPECT_TRUE(c.httpError);
            EXPECT_EQ(e.status(), c.status) << "the refresh's error, not the 401";
        } catch (const RecordReadError&) {
            EXPECT_FALSE(c.httpError);
        }
        EXPECT_EQ(client.manager->current(), std::nullopt);
        EXPECT_EQ(client.changes, (std::vector<std::optional<AuthenticationDto>>{std::nullopt}));
        EXPECT_EQ(server.fake.count("/api/data"), 1u) << "nothing is sent again";
    }
}

TEST(Oauth2Interceptor, ARetryRefusedAgainEndsTheCallWithThatRefusal) {
    TokenServer server;
    server.refuseEverything = true;
    Client client(server.fake.baseUrl("api/"), kStale);

    auto call = std::async(std::launch::async, [&] { client.http->get("data"); });
    ASSERT_EQ(call.wait_for(10s), std::future_status::ready) << "the retry waits behind its own call";
    try {
        call.get();
        ADD_FAILURE() << "the call succeeded";
    } catch (const HttpError& e) {
        EXPECT_EQ(e.status(), 401);
    }
    // The stale call and its one repeat make 2 data requests. The second 401 starts no further
    // refresh, and the newly fetched token is dropped too.
    EXPECT_EQ(server.refreshes, 1);
    EXPECT_EQ(server.fake.count("/api/data"), 2u);
    EXPECT_EQ(client.manager->current(), std::nullopt);
}

TEST(Oauth2Interceptor, OtherRefusalsPassOnUnchanged) {
    test::FakeHttpServer fake;
    fake.on("GET", "/api/unauthorized", [](const httplib::Request&, httplib::Response& res) { res.status = 401; });
    fake.on("GET", "/api/broken", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
    fake.on("POST", "/api/", [](const httplib::Request&, httplib::Response& res) { res.status = 200; });
    fake.start();
    struct Case {
        const char* name;
        std::optional<AuthenticationDto> token;
        std::string path;
        long status;
    };
    // A refresh needs both a 401 and a held token; each case lacks one of the two.
    const Case cases[] = {
        {"401 without a token", std::nullopt, "unauthorized", 401},
        {"500 with a token", kStale, "broken", 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Client client(fake.baseUrl("api/"), c.token);
        try {
            client.http->get(c.path);
            ADD_FAILURE() << "the call succeeded";
        } catch (const HttpError& e) {
            EXPECT_EQ(e.status(), c.status);
        }
        EXPECT_EQ(client.manager->current(), c.token);
        EXPECT_TRUE(client.changes.empty());
    }
    EXPECT_EQ(fake.count("/api/"), 0u) << "no refresh";
}

TEST(Oauth2Manager, PublishesEachChangeToListenersSubscribedAtThatMoment) {
    std::vector<std::optional<AuthenticationDto>> saved, heard;
    // The initial token reaches no callback. The constructor's callback gets both later changes,
    // while the listener added after kFresh hears only the logout: nothing earlier is replayed to
    // it.
    Oauth2Manager<AuthenticationDto> manager(kStale, [&](const auto& t) { saved.push_back(t); });
    manager.add(kFresh);
    auto subscription = manager.listen([&](const auto& t) { heard.push_back(t); });
    manager.add(std::nullopt);

    EXPECT_EQ(manager.current(), std::nullopt);
    EXPECT_EQ(saved, (std::vector<std::optional<AuthenticationDto>>{kFresh, std::nullopt}));
    EXPECT_EQ(heard, (std::vector<std::optional<AuthenticationDto>>{std::nullopt}));
}

}  // namespace
}  // namespace pos
