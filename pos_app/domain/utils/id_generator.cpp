#include "domain/utils/id_generator.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

namespace pos {
namespace {

constexpr std::size_t kMinimumWidth = 3;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// A decimal integer with an optional sign and surrounding blanks; none for
// anything else, a number too large for 64 bits included.
std::optional<int64_t> readInteger(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return std::nullopt;
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::string IDGenerator::getNextID(const std::vector<std::string>& numbers) {
    int64_t largest = 0;
    for (const auto& entry : numbers) {
        const auto value = readInteger(entry);
        if (value && *value > largest) largest = *value;
    }
    // Unsigned, so the largest 64-bit number still has a successor.
    std::string next = std::to_string(static_cast<uint64_t>(largest) + 1);
    if (next.size() < kMinimumWidth) next.insert(0, kMinimumWidth - next.size(), '0');
    return next;
}

}  // namespace pos
