#pragma once

#include <span>
#include <string>
#include <string_view>

#include "generated/message_argument.h"

namespace pos {

// One fragment of a catalog text: a literal (argument 0) or the place of the
// argument with that number (1 to 3).
struct MessageFragment {
    std::string_view literal;
    int argument;
};

// A catalog's text for a key: its fragments, joined in order with each argument in
// its place. A plain text is a single literal.
class MessageTemplate {
public:
    constexpr MessageTemplate(std::span<const MessageFragment> fragments) : fragments_(fragments) {}

    // Plain substitution: an argument's text is put in as it is, never read
    // again, so an argument that looks like a placeholder stays literal.
    std::string apply(std::span<const MessageArgument> arguments) const;

    // The highest argument number that the text uses (0 for a plain text).
    int argumentCount() const;

    std::span<const MessageFragment> fragments() const { return fragments_; }

private:
    std::span<const MessageFragment> fragments_;
};

// A catalog entry as the build lists it.
struct MessageEntry {
    std::string_view key;
    MessageTemplate message;
};

}  // namespace pos
