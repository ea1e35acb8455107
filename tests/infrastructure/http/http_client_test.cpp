#include "infrastructure/http/http_client.h"

#include <chrono>

#include <gtest/gtest.h>

#include "infrastructure/http/log_interceptor.h"
#include "support/fake_http_server.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"
#include "support/test_pki.h"

namespace pos {
namespace {

using namespace std::chrono_literals;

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
    auto options = optionsFor(fake.baseUrl("api/"));
    options.defaultHeaders = {{"Authorization", "Bearer abc"}};
    HttpClient client(options);

    const HttpResponse reply = client.post("coupons/check-used", Json{{"data", {{"barcodes", {"A"}}}}});

    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.json(), Json({{"data", Json::array()}}));
    const auto seen = fake.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].target, "/api/coupons/check-used");
    EXPECT_EQ(seen[0].header("Authorization"), "Bearer abc");
    EXPECT_EQ(seen[0].header("Content-Type"), "application/json");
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

    struct Case {
        const char* name;
        std::string url;
        HttpError::Kind kind;
        std::optional<long> status;
    };
    const Case cases[] = {
        {"status outside 2xx", fake.baseUrl("refused"), HttpError::Kind::badResponse, 503},
        {"nothing listens", "http://127.0.0.1:" + std::to_string(test::closedPort()) + "/", HttpError::Kind::connection,
         std::nullopt},
        {"a server that never answers", "http://127.0.0.1:" + std::to_string(silent.port()) + "/",
         HttpError::Kind::timeout, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto options = optionsFor("");
        options.timeout = 400ms;
        HttpClient client(options);
        const auto started = std::chrono::steady_clock::now();
        try {
            client.get(c.url);
            ADD_FAILURE() << "no error";
        } catch (const HttpError& e) {
            EXPECT_EQ(e.kind, c.kind) << e.what();
            EXPECT_EQ(e.status(), c.status);
        }
        EXPECT_LT(std::chrono::steady_clock::now() - started, 3s);
    }
}

TEST(HttpClient, InterceptorsSeeRequestsInOrderAndMayResolveAnError) {
    test::FakeHttpServer fake;
    fake.on("GET", "/gone", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    fake.start();

    struct Recorder : HttpInterceptor {
        std::string name;
        std::vector<std::string>* trace;
        bool resolve = false;
        Recorder(std::string n, std::vector<std::string>* t, bool r) : name(std::move(n)), trace(t), resolve(r) {}
        void onRequest(HttpRequest& request) override {
            trace->push_back(name + ".request");
            request.headers.try_emplace("X-Seen-By", name);
        }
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

    const auto reply = client.get("gone");

    EXPECT_EQ(reply.json(), Json({{"cached", true}}));
    EXPECT_EQ(trace,
              (std::vector<std::string>{"first.request", "second.request", "first.error 404", "second.error 404"}));
    EXPECT_EQ(fake.requests().at(0).header("X-Seen-By"), "first");
}

class HttpClientTls : public ::testing::Test {
protected:
    test::TempFolder folder;
    test::TestPki pki = test::TestPki::make(folder.path());
};

TEST_F(HttpClientTls, VerifiesTheServerAgainstTheGivenAuthority) {
    test::FakeHttpServer fake(pki.serverCertFile, pki.serverKeyFile);
    fake.on("GET", "/v1/ping",
            [](const httplib::Request&, httplib::Response& res) { res.set_content("{}", "application/json"); });
    fake.start();

    HttpClient untrusting(optionsFor(fake.baseUrl("v1/")));
    EXPECT_THROW(untrusting.get("ping"), HttpError) << "a certificate from an unknown authority must be refused";

    auto options = optionsFor(fake.baseUrl("v1/"));
    options.caFile = pki.caFile;
    HttpClient trusting(options);
    EXPECT_EQ(trusting.get("ping").status, 200);
}

TEST_F(HttpClientTls, PresentsTheClientCertificateFromMemory) {
    test::FakeHttpServer fake(pki.serverCertFile, pki.serverKeyFile, pki.caFile);
    fake.on("GET", "/v1/ping",
            [](const httplib::Request&, httplib::Response& res) { res.set_content("{}", "application/json"); });
    fake.start();

    auto options = optionsFor(fake.baseUrl("v1/"));
    options.caFile = pki.caFile;
    HttpClient anonymous(options);
    EXPECT_THROW(anonymous.get("ping"), HttpError) << "the server requires a client certificate";

    auto identity = std::make_shared<TlsIdentity>();
    identity->certificateChain.assign(pki.clientCertPem.begin(), pki.clientCertPem.end());
    identity->privateKey.assign(pki.clientKeyPem.begin(), pki.clientKeyPem.end());
    options.identity = identity;
    HttpClient identified(options);
    EXPECT_EQ(identified.get("ping").status, 200);
}

TEST(LogInterceptor, MasksSecretHeadersAndBodyValues) {
    test::FakeHttpServer fake;
    fake.on("POST", "/login", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"auth":{"client_token":"hvs.REPLYTOKEN77","lease_duration":60},"note":"visible-note"})",
                        "application/json");
    });
    fake.start();
    test::LogCapture log;
    auto options = optionsFor(fake.baseUrl());
    options.defaultHeaders = {{"Authorization", "Bearer APITOKEN55"},
                              {"X-Auth-Token", "STAFF-TOKEN-99"},
                              {"X-Vault-Token", "hvs.VAULT88"},
                              {"X-User-Id", "STAFFCODE4711"},
                              {"X-Trace", "visible-trace"}};
    HttpClient client(options);
    client.addInterceptor(std::make_shared<LogInterceptor>(LogInterceptor::Detail::full));

    client.post("login", Json{{"password", "PW-in-body-123"}, {"refreshToken", "RT-321"}, {"store", "visible-store"}});

    const std::string text = log.text();
    for (const char* secret : {"APITOKEN55", "STAFF-TOKEN-99", "hvs.VAULT88", "STAFFCODE4711", "PW-in-body-123",
                               "RT-321", "hvs.REPLYTOKEN77"}) {
        EXPECT_EQ(text.find(secret), std::string::npos) << secret;
    }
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
    client.addInterceptor(std::make_shared<LogInterceptor>(LogInterceptor::Detail::summary));

    client.get("secret");

    const std::string text = log.text();
    EXPECT_EQ(text.find("plain-but-secret"), std::string::npos);
    EXPECT_EQ(text.find("API_TOKEN"), std::string::npos);
    EXPECT_NE(text.find("GET " + fake.baseUrl("secret")), std::string::npos);
    EXPECT_NE(text.find("status 200"), std::string::npos);
}

}  // namespace
}  // namespace pos
