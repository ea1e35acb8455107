#pragma once

#include <optional>

#include "infrastructure/http/http_error.h"
#include "infrastructure/http/http_request.h"
#include "infrastructure/http/http_response.h"

namespace pos {

// One link of a client's chain. Requests pass the links in order before they
// are sent, replies after; a failed request is offered to each link in order
// until one resolves it with a reply. Throwing from any hook rejects the call
// with that exception.
class HttpInterceptor {
public:
    virtual ~HttpInterceptor() = default;
    virtual void onRequest(HttpRequest& /*request*/) {}
    virtual void onResponse(const HttpRequest& /*request*/, HttpResponse& /*response*/) {}
    // A reply resolves the call; none passes the error on to the next link.
    virtual std::optional<HttpResponse> onError(const HttpError& /*error*/) { return std::nullopt; }
};

}  // namespace pos
