#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "domain/core/json.h"
#include "domain/core/record_errors.h"
#include "infrastructure/auth/oauth2_manager.h"
#include "infrastructure/http/http_client.h"
#include "infrastructure/http/http_interceptor.h"
#include "infrastructure/http/log_interceptor.h"
#include "platform/debug_log.h"

namespace pos {

// Puts the token in force on every request and, when the server refuses a
// request because of its token, obtains a new token once and sends the
// request again. Failed requests are handled one at a time, so requests
// refused together cause one refresh: the later ones find the new token and
// are only sent again.
template <OAuthInfo Token>
class Oauth2Interceptor : public HttpInterceptor {
public:
    using ParseToken = std::function<Token(const Json&)>;

    // `client` is the client this interceptor is installed on; it is held
    // weakly so that the two do not keep each other alive.
    Oauth2Interceptor(std::weak_ptr<HttpClient> client, std::shared_ptr<HttpClient> tokenClient, ParseToken parseToken,
                      std::string refreshPath, std::shared_ptr<Oauth2Manager<Token>> oauth2Manager,
                      std::string keyRefreshToken = "refreshToken")
        : client_(std::move(client)),
          tokenClient_(std::move(tokenClient)),
          refreshPath_(std::move(refreshPath)),
          keyRefreshToken_(std::move(keyRefreshToken)),
          parseToken_(std::move(parseToken)),
          oauth2Manager_(std::move(oauth2Manager)) {}

    void onRequest(HttpRequest& request) override {
        debugLog()->debug("onRequest: {}", LogInterceptor::maskedHeaders(request.headers));
        const auto token = oauth2Manager_->current();
        request.headers.try_emplace(kTokenHeader, token ? token->accessToken() : std::string("null"));
        request.headers.try_emplace(kUserIdHeader, token ? token->userIdText() : std::string("null"));
    }

    std::optional<HttpResponse> onError(const HttpError& error) override {
        std::lock_guard queue(queue_);
        const auto token = oauth2Manager_->current();
        debugLog()->debug("onError: {} -- {}", statusText(error), token ? token->describe() : std::string("null"));
        if (!error.response || error.response->status != refusedStatus() || !token) return std::nullopt;
        debugLog()->debug("[Oauth2Interceptor] onError {} [{}]", refusedStatus(), error.what());

        HttpRequest retry = error.request;
        retry.retry = true;
        if (headerOf(error.request, tokenHeader()) == token->accessToken()) {
            std::optional<Token> refreshed;
            try {
                const HttpResponse reply = tokenClient_->post(refreshPath(), refreshBody(*token));
                refreshed = parseRefreshReply(reply.json());
            } catch (...) {
                // A refused or unreadable refresh logs the holder out; the call fails with the refresh's error.
                oauth2Manager_->add(std::nullopt);
                throw;
            }
            debugLog()->debug("refreshed token, header {} replaced", tokenHeader());
            oauth2Manager_->add(refreshed);
            setTokenHeaders(retry, *refreshed);
            try {
                return sendAgain(std::move(retry));
            } catch (...) {
                oauth2Manager_->add(std::nullopt);
                throw;
            }
        }
        // Another request refreshed the token meanwhile: only send this one again.
        setTokenHeaders(retry, *token);
        return sendAgain(std::move(retry));
    }

protected:
    static constexpr const char* kTokenHeader = "X-Auth-Token";
    static constexpr const char* kUserIdHeader = "X-User-Id";

    virtual long refusedStatus() const { return 401; }
    virtual std::string tokenHeader() const { return kTokenHeader; }
    virtual std::string refreshPath() const { return refreshPath_; }
    virtual Json refreshBody(const Token& token) const { return Json{{keyRefreshToken_, token.refreshToken()}}; }
    virtual Token parseRefreshReply(const Json& reply) const {
        if (!reply.is_object()) throw RecordTypeError("type error: the refresh reply is not a map");
        return parseToken_(reply);
    }
    virtual void setTokenHeaders(HttpRequest& request, const Token& token) const {
        request.headers[kTokenHeader] = token.accessToken();
        request.headers[kUserIdHeader] = token.userIdText();
    }

    const ParseToken& parseToken() const { return parseToken_; }
    Oauth2Manager<Token>& manager() const { return *oauth2Manager_; }

    static std::string headerOf(const HttpRequest& request, const std::string& name) {
        const auto it = request.headers.find(name);
        return it == request.headers.end() ? std::string() : it->second;
    }

private:
    static std::string statusText(const HttpError& error) {
        return error.response ? std::to_string(error.response->status) : std::string("null");
    }

    HttpResponse sendAgain(HttpRequest request) const {
        const auto client = client_.lock();
        if (!client) throw HttpError(HttpError::Kind::connection, "the HTTP client is gone", request);
        return client->send(std::move(request));
    }

    std::weak_ptr<HttpClient> client_;
    std::shared_ptr<HttpClient> tokenClient_;
    std::string refreshPath_;
    std::string keyRefreshToken_;
    ParseToken parseToken_;
    std::shared_ptr<Oauth2Manager<Token>> oauth2Manager_;
    std::mutex queue_;
};

}  // namespace pos
