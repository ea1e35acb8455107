#pragma once

#include <chrono>
#include <cstddef>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "infrastructure/http/http_error.h"
#include "infrastructure/http/http_headers.h"
#include "infrastructure/http/http_interceptor.h"
#include "infrastructure/http/http_request.h"
#include "infrastructure/http/http_response.h"
#include "infrastructure/http/tls_identity.h"

namespace pos {

// Far above any real answer of the vault or the store server, and still a
// bound on what one reply may cost in memory.
inline constexpr std::size_t kDefaultMaxReplyBytes = std::size_t{16} * 1024 * 1024;

struct HttpClientOptions {
    std::string baseUrl;
    HttpHeaders defaultHeaders;
    // Every request is bounded: a server that never answers ends in a timeout error.
    std::chrono::milliseconds connectTimeout{10'000};
    std::chrono::milliseconds timeout{30'000};
    // The most bytes of a reply body read. A longer body, announced or
    // streamed, ends the transfer there with HttpReplyTooLargeError. 0 reads
    // any length.
    std::size_t maxBodyBytes = kDefaultMaxReplyBytes;
    // Extra certificate authorities (PEM file) besides the system's; certificates are always verified.
    std::string caFile;
    // The client certificate to present; the process default when none is given.
    std::shared_ptr<const TlsIdentity> identity;
    // For a client that sends a password or a token: the setting its address
    // came from. Then every address it sends to must be https (plain http
    // only to this machine); InsecureAddressError names the setting otherwise.
    std::string secureAddressSetting;
    // Requests one after another go over the connection the last one left
    // open, so a series of calls pays for one TLS handshake. Each request
    // keeps its own time limits.
    bool keepConnections = false;
};

// How one of several requests sent at once ended: a 2xx reply, or the error
// that send() would have thrown.
struct HttpOutcome {
    std::optional<HttpResponse> response;
    std::exception_ptr error;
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
    // Sends every request at once and waits for all of them: the wait is that
    // of the slowest, each within the client's limits. One outcome per
    // request, in their order; a failure of one leaves the others be.
    std::vector<HttpOutcome> sendAll(std::vector<HttpRequest> requests);

    HttpResponse get(const std::string& path);
    HttpResponse post(const std::string& path, Json body);

    std::string urlFor(const std::string& path) const;

private:
    // Default headers, address and the request links; throws what send() would.
    void prepare(HttpRequest& request) const;
    // The reply links for a reply, the error links for an error.
    HttpResponse finish(const HttpRequest& request, HttpOutcome outcome) const;
    HttpResponse perform(HttpRequest& request) const;

    struct Connections;

    HttpClientOptions options_;
    std::vector<std::shared_ptr<HttpInterceptor>> interceptors_;
    // The open connections the requests share, when options_.keepConnections.
    std::shared_ptr<Connections> connections_;
};

}  // namespace pos
