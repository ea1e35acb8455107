/*
 * Copies a span of catalog entries into a hash map once, so that later reads by key need no scan.
 */
#include "generated/message_lookup.h"

namespace pos {

MessageLookup::MessageLookup(std::string localeName, std::span<const MessageEntry> entries)
    : localeName_(std::move(localeName)) {
    messages_.reserve(entries.size());
    // When a key is listed twice, emplace keeps the first entry.
    for (const MessageEntry& entry : entries) messages_.emplace(entry.key, entry.message);
}

const MessageTemplate* MessageLookup::find(std::string_view key) const {
    const auto it = messages_.find(key);
    return it == messages_.end() ? nullptr : &it->second;
}

}  // namespace pos
