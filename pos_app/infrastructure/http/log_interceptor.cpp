#include "infrastructure/http/log_interceptor.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "platform/debug_log.h"

namespace pos {
namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

bool isSecretKey(const std::string& key) {
    static constexpr std::array<std::string_view, 6> words = {"password", "token",         "secret",
                                                              "key",      "authorization", "cert"};
    const std::string k = lower(key);
    return std::any_of(words.begin(), words.end(), [&](std::string_view w) { return k.find(w) != std::string::npos; });
}

void maskJson(Json& value) {
    if (value.is_object()) {
        for (auto& [key, item] : value.items()) {
            if (isSecretKey(key) && !item.is_object() && !item.is_array()) {
                item = maskSecret(item.is_string() ? item.get<std::string>() : item.dump());
            } else if (isSecretKey(key)) {
                item = maskSecret("x");
            } else {
                maskJson(item);
            }
        }
    } else if (value.is_array()) {
        for (auto& item : value) maskJson(item);
    }
}

}  // namespace

bool LogInterceptor::isSecretHeader(const std::string& name) {
    const std::string n = lower(name);
    return n == "authorization" || n == "x-auth-token" || n == "x-vault-token" || n == "x-user-id";
}

std::string LogInterceptor::maskedHeaders(const HttpHeaders& headers) {
    std::string out = "{";
    for (const auto& [name, value] : headers) {
        if (out.size() > 1) out += ", ";
        out += name + ": " + (isSecretHeader(name) ? maskSecret(value) : value);
    }
    return out + "}";
}

std::string LogInterceptor::maskedBody(const std::string& body) {
    if (body.empty()) return body;
    Json parsed = Json::parse(body, nullptr, false);
    if (parsed.is_discarded()) return "<" + std::to_string(body.size()) + " bytes, not JSON>";
    maskJson(parsed);
    return parsed.dump();
}

void LogInterceptor::onRequest(HttpRequest& request) {
    auto log = debugLog();
    if (detail_ == Detail::summary) {
        log->debug("*** Request *** {} {}", request.method, request.url);
        return;
    }
    log->debug("*** Request *** {} {} headers: {} body: {}", request.method, request.url,
               maskedHeaders(request.headers), request.body ? maskedBody(request.body->dump()) : std::string("null"));
}

void LogInterceptor::onResponse(const HttpRequest& request, HttpResponse& response) {
    auto log = debugLog();
    if (detail_ == Detail::summary) {
        log->debug("*** Response *** {} {} status {}", request.method, request.url, response.status);
        return;
    }
    log->debug("*** Response *** {} {} status {} headers: {} body: {}", request.method, request.url, response.status,
               maskedHeaders(response.headers), maskedBody(response.body));
}

std::optional<HttpResponse> LogInterceptor::onError(const HttpError& error) {
    auto log = debugLog();
    const std::string status = error.response ? std::to_string(error.response->status) : std::string("null");
    if (detail_ == Detail::summary || !error.response) {
        log->debug("*** Error *** {} {} status {}: {}", error.request.method, error.request.url, status, error.what());
    } else {
        log->debug("*** Error *** {} {} status {} headers: {} body: {}", error.request.method, error.request.url,
                   status, maskedHeaders(error.response->headers), maskedBody(error.response->body));
    }
    return std::nullopt;
}

}  // namespace pos
