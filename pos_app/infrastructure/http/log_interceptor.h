#pragma once

#include <cstddef>
#include <string>

#include "infrastructure/http/http_interceptor.h"

namespace pos {

// Writes the HTTP traffic of one client to the debug log. Secret header
// values ("Authorization", "X-Auth-Token", "X-Vault-Token", and "X-User-Id",
// which carries a staff code) are masked, and so are body values under keys
// that name a password, token, secret or key.
class LogInterceptor : public HttpInterceptor {
public:
    enum class Detail {
        // Method, address, headers and bodies.
        full,
        // Method, address and status only: for a client whose bodies are all secret.
        summary,
    };

    explicit LogInterceptor(Detail detail = Detail::full) : detail_(detail) {}

    void onRequest(HttpRequest& request) override;
    void onResponse(const HttpRequest& request, HttpResponse& response) override;
    std::optional<HttpResponse> onError(const HttpError& error) override;

    // The most of a body that one log line shows.
    static constexpr std::size_t kLoggedBodyBytes = std::size_t{8} * 1024;

    static std::string maskedHeaders(const HttpHeaders& headers);
    // The body as compact JSON with its secrets masked, nesting past
    // kJsonDepthLimit replaced and the text cut after kLoggedBodyBytes;
    // a body that is not JSON shows only its size.
    static std::string maskedBody(const std::string& body);
    static bool isSecretHeader(const std::string& name);

private:
    Detail detail_;
};

}  // namespace pos
