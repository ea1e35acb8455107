#pragma once

#include <string>

#include "domain/core/json.h"
#include "infrastructure/http/http_headers.h"

namespace pos {

struct HttpResponse {
    long status = 0;
    HttpHeaders headers;
    std::string body;

    // The decoded body; null for an empty body. Throws when it is not JSON.
    Json json() const { return body.empty() ? Json(nullptr) : Json::parse(body); }
};

}  // namespace pos
