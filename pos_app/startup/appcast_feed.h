#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace pos {

class AppcastError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One release that an update feed offers.
struct AppcastItem {
    std::string title;
    std::string version;       // what versions compare by
    std::string shortVersion;  // the version as shown, when the feed gives one

    bool operator==(const AppcastItem&) const = default;
};

// An appcast: an RSS document whose channel lists the releases as items,
// each naming its version in the "sparkle:version" attribute of its
// enclosure or in a "sparkle:version" element (likewise the shown
// "sparkle:shortVersionString"). Only read, never followed: nothing of a feed
// is downloaded or run.
class AppcastFeed {
public:
    // The feed's items, in its order. AppcastError when the text is not a
    // well-formed RSS document; a document type declaration is refused, so
    // no entity of the feed's own is ever expanded.
    static std::vector<AppcastItem> parse(std::string_view xml);

    // The item of the newest version; none when no item names a version.
    static std::optional<AppcastItem> newest(const std::vector<AppcastItem>& items);
};

}  // namespace pos
