#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>

#include "infrastructure/http/http_request.h"
#include "infrastructure/http/http_response.h"

namespace pos {

// A request that did not end in a 2xx reply. It carries the request as sent
// and, for a refusal by the server, its reply.
class HttpError : public std::runtime_error {
public:
    enum class Kind { connection, timeout, badResponse, tooLarge };

    HttpError(Kind failure, const std::string& message, HttpRequest sent,
              std::optional<HttpResponse> reply = std::nullopt)
        : std::runtime_error(message), kind(failure), request(std::move(sent)), response(std::move(reply)) {}

    std::optional<long> status() const { return response ? std::optional<long>(response->status) : std::nullopt; }

    Kind kind;
    HttpRequest request;
    std::optional<HttpResponse> response;
    // False only when no byte of the request left the register (no
    // connection, a failed handshake): then the server cannot have acted on
    // it. After a byte went out, a lost answer says nothing of what it did.
    bool requestSent = true;
};

// A reply longer than the client's cap; the transfer was ended there.
class HttpReplyTooLargeError : public HttpError {
public:
    HttpReplyTooLargeError(const std::string& message, HttpRequest sent, std::size_t cap)
        : HttpError(Kind::tooLarge, message, std::move(sent)), capBytes(cap) {}

    std::size_t capBytes;
};

}  // namespace pos
