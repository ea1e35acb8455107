/*
 * Compares the newest release in an update feed with the running version and reports the result in
 * the debug log and as an optional item. The text comes through a replaceable fetch function, so
 * the comparison does not depend on HTTP; overHttp supplies the network variant.
 */
#include "startup/update_checker.h"

#include <exception>
#include <memory>

#include "infrastructure/http/http_client.h"
#include "infrastructure/http/tls_identity.h"
#include "platform/debug_log.h"
#include "startup/program_version.h"

namespace pos {

std::optional<AppcastItem> UpdateChecker::check() const {
    try {
        auto newest = AppcastFeed::newest(AppcastFeed::parse(fetch_(feedUrl_)));
        if (!newest) {
            debugLog()->debug("update feed {}: no release names a version", feedUrl_);
            return std::nullopt;
        }
        // With 2.1.0 running, a newest release of 2.1.0 or 2.0.9 gives no answer; only a strictly
        // higher version goes on.
        if (ProgramVersion::compare(newest->version, runningVersion_) <= 0) {
            debugLog()->debug("update feed {}: version {} is the newest, this register runs {}", feedUrl_,
                              newest->version, runningVersion_);
            return std::nullopt;
        }
        debugLog()->info("update: a newer version {}{} is offered by {}; this register runs {}", newest->version,
                         newest->shortVersion.empty() ? "" : " (" + newest->shortVersion + ")", feedUrl_,
                         runningVersion_);
        return newest;
    } catch (const std::exception& e) {
        debugLog()->debug("update feed {} not read: {}", feedUrl_, e.what());
        return std::nullopt;
    }
}

UpdateChecker::Fetch UpdateChecker::overHttp(std::chrono::milliseconds connectTimeout,
                                             std::chrono::milliseconds timeout, std::size_t maxBytes) {
    HttpClientOptions options;
    options.connectTimeout = connectTimeout;
    options.timeout = timeout;
    options.maxBodyBytes = maxBytes;
    options.identity = std::make_shared<const TlsIdentity>();  // the register's certificate is not the feed's business
    auto client = std::make_shared<HttpClient>(std::move(options));
    // The function holds the client by shared pointer, so the client lives as long as any copy of
    // the function.
    return [client](const std::string& url) {
        if (!url.starts_with("http://") && !url.starts_with("https://")) {
            // check() catches this and logs it like a failed download.
            throw std::runtime_error("the feed's address is not http(s)");
        }
        return client->get(url).body;
    };
}

}  // namespace pos
