/*
 * Decides whether an address may carry secrets, by its scheme and host as libcurl parses them.
 * requireSecureAddress() returns for https, or for http to a loopback host, and throws otherwise.
 * The deleters free what libcurl allocates on every path, the throwing ones included.
 */
#include "infrastructure/http/secure_address.h"

#include <curl/curl.h>

#include <memory>

namespace pos {

namespace {

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct TextDeleter {
    void operator()(char* text) const { curl_free(text); }
};

std::string part(CURLU* url, CURLUPart which) {
    char* raw = nullptr;
    // A part the address lacks gives an empty string.
    if (curl_url_get(url, which, &raw, 0) != CURLUE_OK) return {};
    const std::unique_ptr<char, TextDeleter> text(raw);
    return text.get();
}

bool isLoopback(const std::string& host) {
    // libcurl keeps the brackets around an IPv6 host.
    if (host == "localhost" || host == "[::1]") return true;
    // 127.0.0.0/8, written as four numbers.
    if (host.rfind("127.", 0) != 0) return false;
    int dots = 0;
    for (char c : host) {
        if (c == '.') {
            ++dots;
        } else if (c < '0' || c > '9') {
            return false;
        }
    }
    return dots == 3;
}

}  // namespace

void requireSecureAddress(const std::string& url, const std::string& setting) {
    const std::unique_ptr<CURLU, UrlDeleter> parsed(curl_url());
    // With flags 0 libcurl guesses no scheme, so "host/path" is refused here.
    if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
        throw InsecureAddressError(setting + " is not a readable address");
    }
    const std::string scheme = part(parsed.get(), CURLUPART_SCHEME);
    const std::string host = part(parsed.get(), CURLUPART_HOST);
    if (scheme == "https") return;
    if (scheme == "http" && isLoopback(host)) return;
    // Only the scheme and host: the address may hold a user name or a token.
    throw InsecureAddressError(setting + " must be an https:// address (plain http only to this machine), not " +
                               scheme + "://" + host);
}

}  // namespace pos
