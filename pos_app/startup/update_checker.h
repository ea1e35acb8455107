#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "startup/appcast_feed.h"

namespace pos {

// Asks the update feed whether a newer version of the register exists and
// writes it to the debug log. It only reads the feed: nothing is downloaded,
// installed or run. Blocks for at most the fetch's time limits, so it runs on
// a worker; the program calls it at start and then every kInterval.
class UpdateChecker {
public:
    static constexpr std::chrono::seconds kInterval{3600};

    // The feed's text at `url`; throws when it cannot be had.
    using Fetch = std::function<std::string(const std::string& url)>;

    UpdateChecker(std::string feedUrl, std::string runningVersion, Fetch fetch)
        : feedUrl_(std::move(feedUrl)), runningVersion_(std::move(runningVersion)), fetch_(std::move(fetch)) {}

    // The feed's newest item when it is newer than the running version, else
    // none. Never throws: a feed that cannot be read or understood is one
    // line in the debug log and no answer.
    std::optional<AppcastItem> check() const;

    // Fetches over http(s) with short time limits and a cap on the feed's
    // size, presenting no client certificate and following no redirect.
    static Fetch overHttp(std::chrono::milliseconds connectTimeout = std::chrono::seconds(3),
                          std::chrono::milliseconds timeout = std::chrono::seconds(10),
                          std::size_t maxBytes = std::size_t{1024} * 1024);

private:
    std::string feedUrl_;
    std::string runningVersion_;
    Fetch fetch_;
};

}  // namespace pos
