#pragma once

#include <optional>

namespace pos {

// Keeps the token of one login in force. The services see only this; the
// data layer's holder also persists and publishes each change.
template <typename Token>
class TokenHolder {
public:
    virtual ~TokenHolder() = default;

    virtual std::optional<Token> current() const = 0;
    // No token means logged out.
    virtual void add(std::optional<Token> token) = 0;
};

}  // namespace pos
