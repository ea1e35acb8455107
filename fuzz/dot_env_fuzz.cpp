// The `.env` reader and its byte lists: any text reads or fails with
// DotEnvError; a value written as a line reads back unchanged, and bytes
// written as a list read back as the same bytes.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "infrastructure/config/dot_env.h"

namespace {

// The numbers of a list whose chunks are all plain decimal integers; none
// when a chunk is anything else (those read as 0, as written).
std::optional<std::vector<long long>> plainNumbers(const std::string& text) {
    std::string list;
    for (const char c : text) {
        if (c != '[' && c != ']') list += c;
    }
    std::vector<long long> numbers;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = list.find(',', start);
        std::string chunk = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const auto a = chunk.find_first_not_of(" \t\r\n");
        const auto b = chunk.find_last_not_of(" \t\r\n");
        if (a == std::string::npos) return std::nullopt;
        chunk = chunk.substr(a, b - a + 1);
        long long value = 0;
        const auto [end, error] = std::from_chars(chunk.data(), chunk.data() + chunk.size(), value);
        if (error != std::errc() || end != chunk.data() + chunk.size()) return std::nullopt;
        numbers.push_back(value);
        if (comma == std::string::npos) return numbers;
        start = comma + 1;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(fuzzText(data, size));
    (void)pos::DotEnv::parse(text);

    // A list of plain numbers reads as exactly those bytes, or fails when one is no byte.
    const auto numbers = plainNumbers(text);
    try {
        const auto bytes = pos::bytesFromListText("CLIENT_CERT", text);
        if (numbers) {
            FUZZ_CHECK(bytes.size() == numbers->size());
            for (std::size_t i = 0; i < bytes.size(); ++i) FUZZ_CHECK(bytes[i] == (*numbers)[i]);
        }
    } catch (const pos::DotEnvError&) {
        FUZZ_CHECK(!numbers ||
                   std::any_of(numbers->begin(), numbers->end(), [](long long n) { return n < 0 || n > 255; }));
    }

    // A value written as a line reads back unchanged, with or without a byte-order mark first.
    std::string value;
    for (const char c : text) {
        if (c != '\n' && c != '\r') value += c;
    }
    FUZZ_CHECK(pos::DotEnv::parse("#\nCLIENT_KEY=" + value + "\n").get("CLIENT_KEY") == value);
    FUZZ_CHECK(pos::DotEnv::parse("\xEF\xBB\xBF"
                                  "CLIENT_KEY=" +
                                  value)
                   .get("CLIENT_KEY") == value);

    const std::vector<unsigned char> bytes(data, data + size);
    std::string list = "[";
    for (std::size_t i = 0; i < bytes.size(); ++i) list += (i ? "," : "") + std::to_string(bytes[i]);
    FUZZ_CHECK(pos::bytesFromListText("CLIENT_KEY", list + "]") == bytes);
    return 0;
}
