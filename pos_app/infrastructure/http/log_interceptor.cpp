/*
 * Writes requests, replies and errors to the debug log with their secrets masked. Each hook first
 * checks the log level, then writes a short line or one with headers and body, by the detail
 * chosen at construction. A body goes through maskedBody(), which feeds it to a MaskingWriter as
 * parser events; the writer builds the masked text and tells whether the body was broken or cut.
 * No hook changes the request or reply it is given, and onError() never resolves a call.
 */
#include "infrastructure/http/log_interceptor.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>
#include <vector>

#include "domain/core/json_limits.h"
#include "platform/debug_log.h"

namespace pos {
namespace {

std::string lower(std::string_view text) {
    // The lambda below takes unsigned char because std::tolower is undefined for the negative
    // values a plain char may hold.
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// Matches a word anywhere in the key, whatever its case: "accessToken" is masked through "token",
// and so is "keyboard" through "key". New words must be in lower case, since only the key is
// lowered.
bool isSecretKey(const std::string& key) {
    static constexpr std::array<std::string_view, 6> words = {"password", "token",         "secret",
                                                              "key",      "authorization", "cert"};
    const std::string k = lower(key);
    return std::any_of(words.begin(), words.end(), [&](std::string_view w) { return k.find(w) != std::string::npos; });
}

// Writes a JSON text again as compact JSON while the library's reader walks
// it event by event, so nothing recurses however deep the text nests: values
// under secret keys come out masked, anything nested past kJsonDepthLimit
// as a placeholder, and the writing stops once it passes the byte budget.
class MaskingWriter final : public nlohmann::json_sax<Json> {
public:
    explicit MaskingWriter(std::size_t budget) : budget_(budget) {}

    bool null() override { return scalar("null"); }
    bool boolean(bool value) override { return scalar(value ? "true" : "false"); }
    bool number_integer(number_integer_t value) override { return scalar(std::to_string(value)); }
    bool number_unsigned(number_unsigned_t value) override { return scalar(std::to_string(value)); }
    // Written again from the parsed value, so 1.50 in the body appears as 1.5.
    bool number_float(number_float_t value, const string_t&) override { return scalar(Json(value).dump()); }
    bool string(string_t& value) override {
        if (skipping_ > 0) return true;
        separate();
        return write(quoted(secretPending() ? maskSecret(value) : value));
    }
    bool binary(binary_t&) override { return scalar("\"<binary>\""); }
    bool key(string_t& name) override {
        // Levels inside a skipped value have no frame, so handling their keys would overwrite the
        // state of the object around it.
        if (skipping_ > 0) return true;
        Frame& frame = frames_.back();
        if (!frame.first) out_ += ',';
        frame.first = false;
        // Stays set until the next key of this object, so it covers the whole value, be it a
        // scalar, an object or an array.
        frame.secret = isSecretKey(name);
        return write(quoted(name) + ':');
    }
    bool start_object(std::size_t) override { return open('{', true); }
    bool end_object() override { return close('}'); }
    bool start_array(std::size_t) override { return open('[', false); }
    bool end_array() override { return close(']'); }
    // Reached for malformed text only. A stop by the byte budget does not come through here, so
    // broken() and cut() are never both true.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        broken_ = true;
        return false;
    }

    bool broken() const { return broken_; }
    bool cut() const { return cut_; }
    const std::string& text() const { return out_; }

private:
    struct Frame {
        bool object = false;
        bool first = true;
        bool secret = false;  // the key just written names a secret
    };

    static std::string quoted(const std::string& text) {
        // By default dump() throws on invalid UTF-8; with replace, a bad byte cannot make a log
        // line fail the HTTP call.
        return Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
    }
    bool secretPending() const { return !frames_.empty() && frames_.back().object && frames_.back().secret; }
    // Writes the comma between array elements. In an object key() has already written it, and a
    // top-level value needs none.
    void separate() {
        if (frames_.empty() || frames_.back().object) return;
        if (!frames_.back().first) out_ += ',';
        frames_.back().first = false;
    }
    bool write(const std::string& piece) {
        out_ += piece;
        if (out_.size() <= budget_) return true;
        cut_ = true;
        return false;  // stops the reader: the rest is never looked at
    }
    bool scalar(const std::string& text) {
        if (skipping_ > 0) return true;
        separate();
        // The mask is built from a fixed text, so it tells nothing of the number or boolean it
        // hides.
        return write(secretPending() ? quoted(maskSecret("x")) : text);
    }
    // Starts a level or replaces it as a whole. For {"token":{"a":[1]}} the inner object sets
    // skipping_ to 1 and writes the mask, the array raises it to 2, and the two closings bring it
    // back to 0, so the outer object goes on normally.
    bool open(char bracket, bool object) {
        if (skipping_ > 0) {
            ++skipping_;
            return true;
        }
        separate();
        // The size counts the levels already open: with a limit of 2, [[[1]]] would come out as
        // [["<nested deeper>"]].
        if (secretPending() || frames_.size() >= kJsonDepthLimit) {
            skipping_ = 1;
            return write(quoted(secretPending() ? maskSecret("x") : "<nested deeper>"));
        }
        frames_.push_back(Frame{object});
        // The budget is not checked here; the next write(), at the latest that of the closing
        // bracket, counts this character too.
        out_ += bracket;
        return true;
    }
    bool close(char bracket) {
        // A skipped level pushed no frame, so it must not pop one.
        if (skipping_ > 0) {
            --skipping_;
            return true;
        }
        frames_.pop_back();
        return write(std::string(1, bracket));
    }

    std::size_t budget_;
    std::string out_;
    std::vector<Frame> frames_;
    std::size_t skipping_ = 0;  // levels of a masked or too deep value still open
    bool broken_ = false;
    bool cut_ = false;
};

}  // namespace

// Compares the whole name, unlike isSecretKey(), so a header is masked only when it is listed
// here.
bool LogInterceptor::isSecretHeader(const std::string& name) {
    const std::string n = lower(name);
    return n == "authorization" || n == "x-auth-token" || n == "x-vault-token" || n == "x-user-id";
}

std::string LogInterceptor::maskedHeaders(const HttpHeaders& headers) {
    std::string out = "{";
    for (const auto& [name, value] : headers) {
        // More than the opening brace means that a header came before.
        if (out.size() > 1) out += ", ";
        out += name + ": " + (isSecretHeader(name) ? maskSecret(value) : value);
    }
    return out + "}";
}

std::string LogInterceptor::maskedBody(const std::string& body) {
    // The parser would report an empty text as malformed.
    if (body.empty()) return body;
    MaskingWriter writer(kLoggedBodyBytes);
    Json::sax_parse(body, &writer);
    if (writer.broken()) {
        // Appended piece by piece: GCC 12 at -O3 takes a text prepended to a
        // temporary for an overlapping copy (-Wrestrict).
        std::string note = "<";
        note += std::to_string(body.size());
        note += " bytes, not JSON>";
        return note;
    }
    // The text was masked before this cut. The size is that of the body as received, so the line
    // shows how much was left out.
    if (writer.cut())
        return utf8Prefix(writer.text(), kLoggedBodyBytes) + " (" + std::to_string(body.size()) + " bytes)";
    return writer.text();
}

void LogInterceptor::onRequest(HttpRequest& request) {
    const auto& log = debugLog();
    if (!log->should_log(spdlog::level::debug)) return;  // the texts below cost more than the request
    if (detail_ == Detail::summary) {
        log->debug("*** Request *** {} {}", request.method, request.url);
        return;
    }
    // A request without a body and one whose body is JSON null both show "null".
    log->debug("*** Request *** {} {} headers: {} body: {}", request.method, request.url,
               maskedHeaders(request.headers), request.body ? maskedBody(request.body->dump()) : std::string("null"));
}

void LogInterceptor::onResponse(const HttpRequest& request, HttpResponse& response) {
    const auto& log = debugLog();
    if (!log->should_log(spdlog::level::debug)) return;
    if (detail_ == Detail::summary) {
        log->debug("*** Response *** {} {} status {}", request.method, request.url, response.status);
        return;
    }
    log->debug("*** Response *** {} {} status {} headers: {} body: {}", request.method, request.url, response.status,
               maskedHeaders(response.headers), maskedBody(response.body));
}

std::optional<HttpResponse> LogInterceptor::onError(const HttpError& error) {
    const auto& log = debugLog();
    if (!log->should_log(spdlog::level::debug)) return std::nullopt;
    const std::string status = error.response ? std::to_string(error.response->status) : std::string("null");
    // Without a reply, as after a timeout, there are no headers or body to show, so full detail
    // falls back to the short line.
    if (detail_ == Detail::summary || !error.response) {
        log->debug("*** Error *** {} {} status {}: {}", error.request.method, error.request.url, status, error.what());
    } else {
        log->debug("*** Error *** {} {} status {} headers: {} body: {}", error.request.method, error.request.url,
                   status, maskedHeaders(error.response->headers), maskedBody(error.response->body));
    }
    return std::nullopt;
}

}  // namespace pos
