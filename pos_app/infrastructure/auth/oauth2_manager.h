#pragma once

#include <concepts>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "domain/repositories/token_holder.h"
#include "platform/debug_log.h"
#include "platform/listeners.h"

namespace pos {

// What a token holder needs of a token record.
template <typename T>
concept OAuthInfo = requires(const T& t) {
    { t.accessToken() } -> std::convertible_to<std::string>;
    { t.refreshToken() } -> std::convertible_to<std::string>;
    { t.userIdText() } -> std::convertible_to<std::string>;
    { t.describe() } -> std::convertible_to<std::string>;
};

// Keeps the token in force, reports every change to `onChange` (start-up
// makes it persist the token) and publishes it to the listeners subscribed
// at that moment. No token means logged out.
template <OAuthInfo Token>
class Oauth2Manager final : public TokenHolder<Token> {
public:
    using OnChange = std::function<void(const std::optional<Token>&)>;

    Oauth2Manager(std::optional<Token> initial, OnChange onChange)
        : current_(std::move(initial)), onChange_(std::move(onChange)) {}

    std::optional<Token> current() const override {
        std::lock_guard lock(mutex_);
        return current_;
    }

    void add(std::optional<Token> token) override {
        debugLog()->debug("[Oauth2Manager] add [event] : {}", token ? token->describe() : std::string("null"));
        {
            std::lock_guard lock(mutex_);
            current_ = token;
        }
        if (onChange_) onChange_(token);
        std::lock_guard lock(listenersMutex_);
        listeners_.notify(token);
    }

    // Receives every later change, not the current token.
    Subscription listen(std::function<void(const std::optional<Token>&)> listener) {
        std::lock_guard lock(listenersMutex_);
        return listeners_.add(std::move(listener));
    }

private:
    mutable std::mutex mutex_;
    std::optional<Token> current_;
    OnChange onChange_;
    std::recursive_mutex listenersMutex_;
    Listeners<std::optional<Token>> listeners_;
};

}  // namespace pos
