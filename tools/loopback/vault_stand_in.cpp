/*
 * Answers a password login with a fresh random token and hands out one JSON secret to callers that
 * present such a token. The login handler puts each token in a set under a mutex, and the read
 * handler looks it up there through knows(). Nothing here removes a token, so the lease length is
 * only reported. Both handlers hold `this`, so the object must outlive the server's use of them.
 */
#include "loopback/vault_stand_in.h"

#include <openssl/rand.h>

#include <regex>
#include <stdexcept>

#include "loopback/stall_file.h"

namespace pos::loopback {
namespace {

// A path as a route pattern that matches it alone.
std::string literal(const std::string& path) {
    // "$&" is the matched character, so "a.b" becomes "a\.b" and its dot matches only a dot.
    return std::regex_replace(path, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)");
}

void answer(httplib::Response& res, int status, const nlohmann::json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

}  // namespace

std::string randomHex(std::size_t bytes) {
    std::string raw(bytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(raw.data()), static_cast<int>(bytes)) != 1) {
        throw std::runtime_error("no random bytes for a token");
    }
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    // Unsigned, so that the shift gives an index of 0 to 15: byte 0xAF becomes "af".
    for (const unsigned char c : raw) {
        hex += kDigits[c >> 4];
        hex += kDigits[c & 0x0f];
    }
    return hex;
}

bool VaultStandIn::knows(const std::string& token) const {
    std::lock_guard lock(mutex_);
    return tokens_.count(token) > 0;
}

void VaultStandIn::serveOn(LoopbackServer& server) {
    const std::filesystem::path stall = controls_.empty() ? std::filesystem::path() : controls_ / "stall-login";
    server.on("POST", "/v1/" + literal(loginPath_), [this, stall](const httplib::Request& req, httplib::Response& res) {
        stallWhile(stall, kMostStall);
        // With exceptions off, malformed JSON gives a discarded value, which is no object and so
        // ends in the 400 below.
        const auto body = nlohmann::json::parse(req.body, nullptr, false);
        if (!body.is_object() || !body.contains("password") || !body["password"].is_string() ||
            body["password"].get<std::string>() != account_.password) {
            answer(res, 400, {{"errors", {"invalid username or password"}}});
            return;
        }
        const std::string token = "hvs." + randomHex(24);
        {
            std::lock_guard lock(mutex_);
            // Stored before the answer goes out, so the client's first read already finds it.
            tokens_.insert(token);
        }
        answer(res, 200, {{"auth", {{"client_token", token}, {"lease_duration", leaseSeconds_}, {"renewable", true}}}});
    });
    server.on("GET", "/v1/" + literal(secretPath_), [this](const httplib::Request& req, httplib::Response& res) {
        if (!knows(req.get_header_value("X-Vault-Token"))) {
            answer(res, 403, {{"errors", {"permission denied"}}});
            return;
        }
        answer(res, 200, {{"data", {{"data", secret_}, {"metadata", {{"version", 1}}}}}});
    });
}

}  // namespace pos::loopback
