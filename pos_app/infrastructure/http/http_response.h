#pragma once

#include <string>

#include "domain/core/json.h"
#include "domain/core/json_limits.h"
#include "domain/core/record_errors.h"
#include "infrastructure/http/http_headers.h"

namespace pos {

struct HttpResponse {
    long status = 0;
    HttpHeaders headers;
    std::string body;

    // The decoded body; null for an empty body. Fails with RecordFormatError
    // when it is not JSON or nests deeper than kJsonDepthLimit; the message
    // never quotes the body, which may hold secrets.
    Json json() const {
        if (body.empty()) return nullptr;
        Json parsed = parseJsonWithin(body);
        if (parsed.is_discarded())
            throw RecordFormatError("format error: the reply body is not JSON, or nests too deep");
        return parsed;
    }
};

}  // namespace pos
