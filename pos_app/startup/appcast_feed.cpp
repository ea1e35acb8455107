#include "startup/appcast_feed.h"

#include <charconv>
#include <map>

#include "domain/utils/japan_text/code_points.h"
#include "startup/program_version.h"

namespace pos {
namespace {

constexpr size_t kMaxDepth = 64;

[[noreturn]] void fail(const std::string& what) {
    throw AppcastError("the update feed is not a readable appcast: " + what);
}

bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ':' || c == '_' ||
           c == '-' || c == '.' || static_cast<unsigned char>(c) >= 0x80;
}
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

void appendUtf8(std::string& out, unsigned long code) {
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        fail("a character reference is out of range");
    CodePoints::append(out, static_cast<char32_t>(code));
}

// Text with its five predefined entities and character references replaced.
std::string decoded(std::string_view text) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '&') {
            out += text[i++];
            continue;
        }
        const size_t end = text.find(';', i);
        if (end == std::string_view::npos) fail("an entity has no \";\"");
        const std::string_view name = text.substr(i + 1, end - i - 1);
        static const std::map<std::string_view, char> kNamed = {
            {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
        if (const auto it = kNamed.find(name); it != kNamed.end()) {
            out += it->second;
        } else if (name.size() > 1 && name[0] == '#') {
            const bool hex = name[1] == 'x';
            const std::string_view digits = name.substr(hex ? 2 : 1);
            unsigned long code = 0;
            const auto [ptr, error] =
                std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
            if (digits.empty() || error != std::errc() || ptr != digits.data() + digits.size()) {
                fail("a character reference is not a number");
            }
            appendUtf8(out, code);
        } else {
            fail("an entity is unknown");
        }
        i = end + 1;
    }
    return out;
}

// A start or end tag, read from just after its "<".
struct Tag {
    std::string name;
    std::map<std::string, std::string> attributes;
    bool end = false;
    bool selfClosing = false;
};

class Reader {
public:
    explicit Reader(std::string_view xml) : xml_(xml) {}

    std::vector<AppcastItem> read() {
        if (xml_.starts_with("\xEF\xBB\xBF")) pos_ = 3;
        while (pos_ < xml_.size()) {
            const size_t lt = xml_.find('<', pos_);
            text(xml_.substr(pos_, lt == std::string_view::npos ? std::string_view::npos : lt - pos_));
            if (lt == std::string_view::npos) break;
            pos_ = lt + 1;
            markup();
        }
        if (!open_.empty()) fail("the element <" + open_.back() + "> is not closed");
        if (!sawRoot_) fail("there is no element");
        return items_;
    }

private:
    void text(std::string_view raw) {
        if (raw.empty()) return;
        if (open_.empty()) {
            for (const char c : raw) {
                if (!isBlank(c)) fail("there is text outside the document's element");
            }
            return;
        }
        const std::string value = decoded(raw);  // checked even where it is not kept
        if (field_) *field_ += value;
    }

    void skipPast(std::string_view end, const char* what) {
        const size_t at = xml_.find(end, pos_);
        if (at == std::string_view::npos) fail(std::string(what) + " is not closed");
        pos_ = at + end.size();
    }

    void markup() {
        const std::string_view rest = xml_.substr(pos_);
        if (rest.starts_with("?")) return skipPast("?>", "a processing instruction");
        if (rest.starts_with("!--")) return skipPast("-->", "a comment");
        if (rest.starts_with("![CDATA[")) {
            pos_ += 8;
            const size_t at = xml_.find("]]>", pos_);
            if (at == std::string_view::npos) fail("a CDATA section is not closed");
            if (open_.empty()) fail("there is text outside the document's element");
            if (field_) *field_ += std::string(xml_.substr(pos_, at - pos_));
            pos_ = at + 3;
            return;
        }
        if (rest.starts_with("!")) fail("a document type declaration is not accepted");
        element(tag());
    }

    std::string name() {
        const size_t start = pos_;
        while (pos_ < xml_.size() && isNameChar(xml_[pos_])) ++pos_;
        if (pos_ == start) fail("a tag has no name");
        return std::string(xml_.substr(start, pos_ - start));
    }

    void blanks() {
        while (pos_ < xml_.size() && isBlank(xml_[pos_])) ++pos_;
    }

    char next() {
        if (pos_ >= xml_.size()) fail("a tag is not closed");
        return xml_[pos_];
    }

    Tag tag() {
        Tag t;
        if (next() == '/') {
            t.end = true;
            ++pos_;
        }
        t.name = name();
        while (true) {
            const size_t before = pos_;
            blanks();
            const char c = next();
            if (c == '>') {
                ++pos_;
                return t;
            }
            if (c == '/' && !t.end) {
                ++pos_;
                if (next() != '>') fail("a tag is not closed");
                ++pos_;
                t.selfClosing = true;
                return t;
            }
            if (t.end || pos_ == before) fail("a tag is malformed");
            std::string key = name();
            blanks();
            if (next() != '=') fail("an attribute has no value");
            ++pos_;
            blanks();
            const char quote = next();
            if (quote != '"' && quote != '\'') fail("an attribute's value is not quoted");
            const size_t close = xml_.find(quote, ++pos_);
            if (close == std::string_view::npos) fail("an attribute's value is not closed");
            const std::string_view raw = xml_.substr(pos_, close - pos_);
            if (raw.find('<') != std::string_view::npos) fail("an attribute's value holds \"<\"");
            if (!t.attributes.emplace(std::move(key), decoded(raw)).second) fail("an attribute is repeated");
            pos_ = close + 1;
        }
    }

    void element(const Tag& t) {
        if (t.end) {
            if (open_.empty() || open_.back() != t.name) fail("the end tag </" + t.name + "> does not match");
            open_.pop_back();
            field_ = nullptr;
            if (inItem() && open_.size() + 1 == itemDepth_) itemDepth_ = 0;
            return;
        }
        if (open_.empty()) {
            if (sawRoot_) fail("there is more than one document element");
            if (t.name != "rss") fail("the document element is <" + t.name + ">, not <rss>");
            sawRoot_ = true;
        }
        field_ = nullptr;
        if (t.name == "item" && !inItem()) {
            items_.emplace_back();
            itemDepth_ = open_.size() + 1;
        } else if (inItem()) {
            AppcastItem& item = items_.back();
            if (t.name == "enclosure") {
                if (const auto it = t.attributes.find("sparkle:version"); it != t.attributes.end()) {
                    item.version = it->second;
                }
                if (const auto it = t.attributes.find("sparkle:shortVersionString"); it != t.attributes.end()) {
                    item.shortVersion = it->second;
                }
            } else if (open_.size() == itemDepth_) {
                // A field directly inside the item.
                if (t.name == "title") field_ = &item.title;
                if (t.name == "sparkle:version") field_ = &item.version;
                if (t.name == "sparkle:shortVersionString") field_ = &item.shortVersion;
                if (field_) field_->clear();
            }
        }
        if (t.selfClosing) {
            field_ = nullptr;
            if (t.name == "item" && itemDepth_ == open_.size() + 1) itemDepth_ = 0;
            return;
        }
        if (open_.size() >= kMaxDepth) fail("elements are nested too deep");
        open_.push_back(t.name);
    }

    bool inItem() const { return itemDepth_ != 0; }

    std::string_view xml_;
    size_t pos_ = 0;
    std::vector<std::string> open_;
    bool sawRoot_ = false;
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
    auto items = Reader(xml).read();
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
        if (item.version.empty()) continue;
        if (!best || ProgramVersion::compare(item.version, best->version) > 0) best = item;
    }
    return best;
}

}  // namespace pos
