/*
 * Turns the text of an update feed into a list of releases and picks the newest. The text goes to
 * expat in chunks; expat calls back into a Reader, which tracks how deep it is, opens an item at
 * each item element and points field_ at the string that incoming text belongs to. Callbacks can't
 * throw, so a problem is kept in refusal_ and becomes an AppcastError once the parser has
 * returned. Trimming waits until the whole feed is read, and newest relies on it to recognise
 * blank versions.
 */
#include "startup/appcast_feed.h"

#include <expat.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <type_traits>

#include "startup/program_version.h"

namespace pos {
namespace {

// Counts the open elements, the document element included: with 64 open, the next start is
// refused.
constexpr size_t kMaxDepth = 64;
constexpr size_t kChunk = size_t{64} * 1024;  // XML_Parse takes its length as an int

[[noreturn]] void fail(const std::string& what) {
    throw AppcastError("the update feed is not a readable appcast: " + what);
}

struct ParserDeleter {
    void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};
using Parser = std::unique_ptr<std::remove_pointer_t<XML_Parser>, ParserDeleter>;

// Reads the items with expat. Without a document type declaration no entity
// but the five predefined ones and character references exists, so the
// declaration is refused as soon as it starts: nothing of the feed's own is
// ever expanded or fetched. Names are compared as written ("sparkle:version"),
// as feeds write them.
class Reader {
public:
    std::vector<AppcastItem> read(std::string_view xml) {
        // Freed on every way out, also when fail throws. parser_ is a plain pointer that dangles
        // after read, and items_ is moved out, so each document needs a new Reader.
        Parser parser(XML_ParserCreate(nullptr));
        if (!parser) throw AppcastError("the update feed cannot be read: no memory for its parser");
        parser_ = parser.get();
        XML_SetUserData(parser_, this);
        XML_SetStartDoctypeDeclHandler(parser_, &Reader::onDoctype);
        XML_SetElementHandler(parser_, &Reader::onStart, &Reader::onEnd);
        XML_SetCharacterDataHandler(parser_, &Reader::onText);

        size_t at = 0;
        // The body runs at least once, so empty text still reaches expat as a final chunk and is
        // reported as an error. For 100000 bytes the chunks are 65536 and then 34464, the second
        // marked last.
        do {
            const size_t size = std::min(kChunk, xml.size() - at);
            const bool last = at + size == xml.size();
            if (XML_Parse(parser_, xml.data() + at, static_cast<int>(size), last) != XML_STATUS_OK) {
                // Checked first because after a stop expat's own error says no more than that
                // parsing was aborted.
                if (!refusal_.empty()) fail(refusal_);
                fail(std::string(XML_ErrorString(XML_GetErrorCode(parser_))) + " at line " +
                     std::to_string(XML_GetCurrentLineNumber(parser_)) + ", column " +
                     std::to_string(XML_GetCurrentColumnNumber(parser_)));
            }
            at += size;
        } while (at < xml.size());
        return std::move(items_);
    }

private:
    // Nothing may be thrown through expat's C frames: a refusal or a failure
    // stops the parser and is thrown once XML_Parse has returned.
    template <typename Step>
    static void guarded(void* data, Step step) {
        auto* self = static_cast<Reader*>(data);
        // Expat may still deliver a callback after a stop, such as the end of an empty element.
        // Ignoring it keeps the first reason, and keeps end() from lowering a depth_ that the
        // refused start() did not raise.
        if (!self->refusal_.empty()) return;
        try {
            step(*self);
        } catch (const std::exception& e) {
            self->refuse(e.what());
        } catch (...) {
            self->refuse("an unknown failure");
        }
    }

    void refuse(std::string what) {
        refusal_ = std::move(what);
        XML_StopParser(parser_, XML_FALSE);
    }

    static void XMLCALL onDoctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
        guarded(data, [](Reader& r) { r.refuse("a document type declaration is not accepted"); });
    }

    static void XMLCALL onStart(void* data, const XML_Char* name, const XML_Char** attributes) {
        guarded(data, [name, attributes](Reader& r) { r.start(name, attributes); });
    }

    static void XMLCALL onEnd(void* data, const XML_Char*) {
        guarded(data, [](Reader& r) { r.end(); });
    }

    static void XMLCALL onText(void* data, const XML_Char* text, int size) {
        guarded(data, [text, size](Reader& r) {
            // Expat may split one run of text over several calls, so the pieces are appended.
            if (r.field_) r.field_->append(text, static_cast<size_t>(size));
        });
    }

    void start(std::string_view name, const XML_Char** attributes) {
        if (depth_ == 0 && name != "rss")
            return refuse("the document element is <" + std::string(name) + ">, not <rss>");
        if (depth_ >= kMaxDepth) return refuse("elements are nested too deep");
        // A child element ends the collecting for good: a title of A, then a child holding B, then
        // C yields just A. Clearing also comes before emplace_back, which can move the items and
        // would leave field_ dangling.
        field_ = nullptr;
        if (name == "item" && !inItem()) {
            items_.emplace_back();
            // With rss and channel open depth_ is 2, so an item gets itemDepth_ 3. Its direct
            // children then start at depth_ 3, and its end brings depth_ back to 2, which end()
            // recognises as 2 + 1.
            itemDepth_ = depth_ + 1;
        } else if (inItem()) {
            AppcastItem& item = items_.back();
            if (name == "enclosure") {
                // Expat passes names and values in turn, ended by a null name. An enclosure counts
                // at any depth inside the item.
                for (const XML_Char** a = attributes; a[0]; a += 2) {
                    const std::string_view key = a[0];
                    if (key == "sparkle:version") item.version = a[1];
                    if (key == "sparkle:shortVersionString") item.shortVersion = a[1];
                }
            } else if (depth_ == itemDepth_) {
                // A field directly inside the item.
                if (name == "title") field_ = &item.title;
                if (name == "sparkle:version") field_ = &item.version;
                if (name == "sparkle:shortVersionString") field_ = &item.shortVersion;
                // Drops what an earlier element or enclosure gave, so the later one in the feed
                // wins instead of being joined to it.
                if (field_) field_->clear();
            }
        }
        ++depth_;
    }

    void end() {
        --depth_;
        field_ = nullptr;
        if (inItem() && depth_ + 1 == itemDepth_) itemDepth_ = 0;
    }

    bool inItem() const { return itemDepth_ != 0; }

    XML_Parser parser_ = nullptr;
    std::string refusal_;
    size_t depth_ = 0;      // elements open
    size_t itemDepth_ = 0;  // the depth of the open item's element, 0 outside one
    std::string* field_ = nullptr;
    std::vector<AppcastItem> items_;
};

std::string trimmed(const std::string& text) {
    const auto a = text.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return {};
    return text.substr(a, text.find_last_not_of(" \t\r\n") - a + 1);
}

}  // namespace

std::vector<AppcastItem> AppcastFeed::parse(std::string_view xml) {
    auto items = Reader().read(xml);
    for (auto& item : items) {
        item.title = trimmed(item.title);
        item.version = trimmed(item.version);
        item.shortVersion = trimmed(item.shortVersion);
    }
    return items;
}

std::optional<AppcastItem> AppcastFeed::newest(const std::vector<AppcastItem>& items) {
    std::optional<AppcastItem> best;
    for (const auto& item : items) {
        // Left without a version, also when it was nothing but whitespace before trimming.
        if (item.version.empty()) continue;
        // Strictly greater, so of two equal versions the one earlier in the feed stays.
        if (!best || ProgramVersion::compare(item.version, best->version) > 0) best = item;
    }
    return best;
}

}  // namespace pos
