// The update feed's reader: any text is either refused with AppcastError or
// read into items, and the newest item's version is never older than another
// item's; versions compare as a total order would.
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "startup/appcast_feed.h"
#include "startup/program_version.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto text = fuzzText(data, size);
    std::vector<pos::AppcastItem> items;
    try {
        items = pos::AppcastFeed::parse(text);
    } catch (const pos::AppcastError&) {
        return 0;
    }
    const auto newest = pos::AppcastFeed::newest(items);
    for (const auto& item : items) {
        FUZZ_CHECK(pos::ProgramVersion::compare(item.version, item.version) == 0);
        if (item.version.empty()) continue;
        FUZZ_CHECK(newest.has_value());
        FUZZ_CHECK(pos::ProgramVersion::compare(newest->version, item.version) >= 0);
        FUZZ_CHECK(pos::ProgramVersion::compare(item.version, newest->version) ==
                   -pos::ProgramVersion::compare(newest->version, item.version));
    }
    // The text itself, split in two, as two versions.
    const std::string whole(text.substr(0, 64));
    const std::string a = whole.substr(0, whole.size() / 2), b = whole.substr(whole.size() / 2);
    FUZZ_CHECK(pos::ProgramVersion::compare(a, b) == -pos::ProgramVersion::compare(b, a));
    return 0;
}
