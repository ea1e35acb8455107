#include "infrastructure/http/url_escape.h"

#include <chrono>

#include <gtest/gtest.h>

#include "infrastructure/auth/vault_oauth2_interceptor.h"
#include "infrastructure/http/http_client.h"
#include "support/fake_http_server.h"

namespace pos {
namespace {

TEST(UrlEscape, AValueStaysOnePathSegment) {
    struct Case {
        const char* text;
        const char* escaped;
    };
    const Case cases[] = {
        {"cashier-01_a.b~", "cashier-01_a.b~"},
        {"a/b", "a%2Fb"},
        {"..", "%2E%2E"},
        {".", "%2E"},
        {"...", "..."},
        {"../x", "..%2Fx"},
        {"%2E", "%252E"},
        {"店員 1", "%E5%BA%97%E5%93%A1%201"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(urlEscape(c.text), c.escaped) << c.text;
    }
}

TEST(UrlEscape, TheHttpClientSendsADotNameAsItsOwnSegment) {
    test::FakeHttpServer fake;
    fake.on("POST", "/v1/auth/userpass/.*",
            [](const httplib::Request&, httplib::Response& res) { res.set_content("{}", "application/json"); });
    fake.start();
    HttpClientOptions options;
    options.baseUrl = fake.baseUrl("v1/");
    options.connectTimeout = std::chrono::seconds(2);
    options.timeout = std::chrono::seconds(3);
    HttpClient client(options);

    client.post(VaultOauth2Interceptor::loginPath(".."), Json::object());
    client.post(VaultOauth2Interceptor::loginPath("."), Json::object());

    const auto seen = fake.requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].target, "/v1/auth/userpass/login/%2E%2E");
    EXPECT_EQ(seen[1].target, "/v1/auth/userpass/login/%2E");
}

}  // namespace
}  // namespace pos
