// The HTTP log's body masking: whatever the body, the line is bounded and
// well-formed UTF-8, a secret never shows, and a body with no secret that
// fits the line is logged as the same JSON.
#include <cstdint>
#include <string>
#include <vector>

#include "domain/core/json_limits.h"
#include "fuzz_check.h"
#include "infrastructure/http/log_interceptor.h"

using namespace pos;

namespace {

constexpr const char* kSentinel = "SENTINEL-SECRET-7f3a";

bool holdsSecretKey(const Json& value) {
    std::vector<const Json*> pending{&value};
    while (!pending.empty()) {
        const Json* item = pending.back();
        pending.pop_back();
        if (item->is_object()) {
            for (auto it = item->begin(); it != item->end(); ++it) {
                const Json probe{{it.key(), 1}};
                if (LogInterceptor::maskedBody(probe.dump()) != probe.dump()) return true;
                pending.push_back(&it.value());
            }
        } else if (item->is_array()) {
            for (const auto& child : *item) pending.push_back(&child);
        }
    }
    return false;
}

bool isUtf8(const std::string& text) {
    try {
        (void)Json(text).dump();
        return true;
    } catch (const Json::type_error&) {
        return false;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string body(fuzzText(data, size));
    const std::string logged = LogInterceptor::maskedBody(body);
    FUZZ_CHECK(logged.size() <= LogInterceptor::kLoggedBodyBytes + 64);
    FUZZ_CHECK(isUtf8(logged));

    Json parsed = parseJsonWithin(body);
    if (parsed.is_discarded()) return 0;
    if (parsed.dump().size() < LogInterceptor::kLoggedBodyBytes / 2) {
        const Json reread = Json::parse(logged, nullptr, false);
        FUZZ_CHECK(!reread.is_discarded());
        if (!holdsSecretKey(parsed)) FUZZ_CHECK(reread == parsed);
    }
    // Secrets go in as values; the fuzzer may use the sentinel as a key, which is no secret.
    if (parsed.is_object() && body.find(kSentinel) == std::string::npos) {
        parsed["password"] = kSentinel;
        parsed["nested"] = Json{{"list", {Json{{"apiToken", kSentinel}}}}};
        FUZZ_CHECK(LogInterceptor::maskedBody(parsed.dump()).find(kSentinel) == std::string::npos);
    }
    return 0;
}
