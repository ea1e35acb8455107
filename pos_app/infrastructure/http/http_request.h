#pragma once

#include <optional>
#include <string>

#include "domain/core/json.h"
#include "infrastructure/http/http_headers.h"

namespace pos {

struct HttpRequest {
    std::string method = "GET";
    // Relative to the client's base URL unless it starts with a scheme.
    std::string path;
    HttpHeaders headers;
    std::optional<Json> body;
    // Set on a request that a token interceptor sends again: its failure goes
    // back to the step that waits for it, not through the error interceptors.
    bool retry = false;
    // Filled by the client: the address the request went to.
    std::string url;
};

}  // namespace pos
