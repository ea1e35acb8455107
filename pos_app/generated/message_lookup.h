#pragma once

#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "generated/message_template.h"

namespace pos {

// The catalog of one locale: its texts by message key. Built once, never changed.
class MessageLookup {
public:
    MessageLookup(std::string localeName, std::span<const MessageEntry> entries);

    const std::string& localeName() const { return localeName_; }
    const std::unordered_map<std::string_view, MessageTemplate>& messages() const { return messages_; }

    // The text of `key`, or nullptr when this catalog lacks it.
    const MessageTemplate* find(std::string_view key) const;

private:
    std::string localeName_;
    std::unordered_map<std::string_view, MessageTemplate> messages_;
};

}  // namespace pos
