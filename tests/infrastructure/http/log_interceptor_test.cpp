#include "infrastructure/http/log_interceptor.h"

#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "domain/core/record_errors.h"
#include "infrastructure/http/http_client.h"
#include "support/fake_http_server.h"
#include "support/log_capture.h"

namespace pos {
namespace {

std::string nested(size_t depth, const std::string& open, const std::string& inner, const std::string& close) {
    std::string text;
    text.reserve(depth * (open.size() + close.size()) + inner.size());
    for (size_t i = 0; i < depth; ++i) text += open;
    text += inner;
    for (size_t i = 0; i < depth; ++i) text += close;
    return text;
}

// Well-formed UTF-8: the strict writer refuses anything else.
bool isUtf8(const std::string& text) {
    try {
        (void)Json(text).dump();
        return true;
    } catch (const Json::type_error&) {
        return false;
    }
}

TEST(LogInterceptor, MasksByKeyAndKeepsEverythingElseAsCompactJson) {
    struct Case {
        const char* body;
        const char* logged;
    };
    const Case cases[] = {
        {R"({"a": 1, "password": "pw", "list": [1, "s", null, true, 1.5, -2], "n": {"b": []}})",
         R"({"a":1,"password":"<masked>","list":[1,"s",null,true,1.5,-2],"n":{"b":[]}})"},
        {R"({"apiToken": {"x": [1]}, "secretKeys": [1, 2], "emptyToken": "", "clientCert": 5})",
         R"({"apiToken":"<masked>","secretKeys":"<masked>","emptyToken":"<empty>","clientCert":"<masked>"})"},
        {R"([{"token": "t1"}, {"Password": null}, "password"])",
         R"([{"token":"<masked>"},{"Password":"<masked>"},"password"])"},
        {R"("just a text")", R"("just a text")"},
        {R"({"名前": "日本語\u3000全角", "q": "a\"b"})", R"({"名前":"日本語　全角","q":"a\"b"})"},
        {"not json", "<8 bytes, not JSON>"},
        {R"({"a": [1, 2)", "<11 bytes, not JSON>"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LogInterceptor::maskedBody(c.body), c.logged) << c.body;
    }
}

TEST(LogInterceptor, NestingAsDeepAsAnAttackerLikesIsWrittenWithoutRecursion) {
    struct Case {
        const char* name;
        std::string body;
    };
    const Case cases[] = {
        {"a million lists", nested(1'000'000, "[", "", "]")},
        {"a million maps", nested(1'000'000, R"({"a":)", "1", "}")},
        {"a secret at the bottom", nested(200'000, R"({"a":[)", R"({"password":"DEEP-SECRET"})", "]}")},
        {"unclosed", std::string(1'000'000, '[')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string logged = LogInterceptor::maskedBody(c.body);
        EXPECT_LE(logged.size(), LogInterceptor::kLoggedBodyBytes + 64);
        EXPECT_EQ(logged.find("DEEP-SECRET"), std::string::npos);
    }
    EXPECT_NE(LogInterceptor::maskedBody(nested(100, "[", "", "]")).find("<nested deeper>"), std::string::npos);
    EXPECT_EQ(LogInterceptor::maskedBody(nested(10, "[", "7", "]")), nested(10, "[", "7", "]"));
}

TEST(LogInterceptor, ALargeBodyIsCutAfterTheBudgetWithItsSecretsStillMasked) {
    std::string body = "[";
    while (body.size() < 12'800'000) body += R"({"name":"お茶 500ml","password":"BIG-SECRET"},)";
    body += "1]";
    const std::string logged = LogInterceptor::maskedBody(body);
    EXPECT_LE(logged.size(), LogInterceptor::kLoggedBodyBytes + 64);
    EXPECT_NE(logged.find("(" + std::to_string(body.size()) + " bytes)"), std::string::npos) << "the cut is shown";
    EXPECT_EQ(logged.find("BIG-SECRET"), std::string::npos);
    EXPECT_NE(logged.find("お茶"), std::string::npos);
    EXPECT_TRUE(isUtf8(logged)) << "no character is cut in half";
}

TEST(LogInterceptor, ADeeplyNestedReplyReachesTheCallerAsAnError) {
    test::FakeHttpServer fake;
    const std::string deep = nested(20'000, "[", "", "]");
    fake.on("POST", "/coupons/check-used",
            [&](const httplib::Request&, httplib::Response& res) { res.set_content(deep, "application/json"); });
    fake.start();
    test::LogCapture log;  // logs at debug level, where the bodies are written
    HttpClientOptions options;
    options.baseUrl = fake.baseUrl();
    options.connectTimeout = std::chrono::seconds(2);
    options.timeout = std::chrono::seconds(3);
    HttpClient client(options);
    client.addInterceptor(std::make_shared<LogInterceptor>(LogInterceptor::Detail::full));

    const HttpResponse response = client.post("coupons/check-used", Json{{"data", {{"barcodes", Json::array()}}}});
    EXPECT_THROW(response.json(), RecordFormatError);
    EXPECT_NE(log.text().find("<nested deeper>"), std::string::npos);
}

}  // namespace
}  // namespace pos
