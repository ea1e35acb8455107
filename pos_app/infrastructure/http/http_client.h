#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "infrastructure/http/http_error.h"
#include "infrastructure/http/http_headers.h"
#include "infrastructure/http/http_interceptor.h"
#include "infrastructure/http/http_request.h"
#include "infrastructure/http/http_response.h"
#include "infrastructure/http/tls_identity.h"

namespace pos {

struct HttpClientOptions {
    std::string baseUrl;
    HttpHeaders defaultHeaders;
    // Every request is bounded: a server that never answers ends in a timeout error.
    std::chrono::milliseconds connectTimeout{10'000};
    std::chrono::milliseconds timeout{30'000};
    // The most bytes of a reply body read; a longer body fails the request
    // (HttpError::Kind::badBody). 0 reads any length.
    std::size_t maxBodyBytes = 0;
    // Extra certificate authorities (PEM file) besides the system's; certificates are always verified.
    std::string caFile;
    // The client certificate to present; the process default when none is given.
    std::shared_ptr<const TlsIdentity> identity;
    // For a client that sends a password or a token: the setting its address
    // came from. Then every address it sends to must be https (plain http
    // only to this machine); InsecureAddressError names the setting otherwise.
    std::string secureAddressSetting;
};

// An HTTP client over libcurl with a chain of interceptors. Calls are
// synchronous and may come from several threads at once.
class HttpClient {
public:
    // InsecureAddressError for a base address the options do not allow.
    explicit HttpClient(HttpClientOptions options);

    void addInterceptor(std::shared_ptr<HttpInterceptor> interceptor);
    const HttpClientOptions& options() const { return options_; }

    // Returns the reply of a 2xx answer; throws HttpError otherwise (or what
    // an interceptor rejected the call with). InsecureAddressError, before
    // anything is sent, for an address the options do not allow.
    HttpResponse send(HttpRequest request);

    HttpResponse get(const std::string& path);
    HttpResponse post(const std::string& path, Json body);

    std::string urlFor(const std::string& path) const;

private:
    HttpResponse perform(HttpRequest& request) const;

    HttpClientOptions options_;
    std::vector<std::shared_ptr<HttpInterceptor>> interceptors_;
};

}  // namespace pos
