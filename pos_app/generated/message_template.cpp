/*
 * Joins a message's fragments into the text to show and derives its argument count from the
 * highest number used.
 */
#include "generated/message_template.h"

#include <algorithm>

namespace pos {

std::string MessageTemplate::apply(std::span<const MessageArgument> arguments) const {
    std::string text;
    for (const MessageFragment& fragment : fragments_) {
        if (fragment.argument == 0) {
            text += fragment.literal;
        } else if (static_cast<size_t>(fragment.argument) <= arguments.size()) {
            // Numbers start at 1, so argument 2 reads arguments[1]. With only one argument given,
            // its place adds nothing to the text.
            text += arguments[fragment.argument - 1].text();
        }
    }
    return text;
}

int MessageTemplate::argumentCount() const {
    int count = 0;
    for (const MessageFragment& fragment : fragments_) count = std::max(count, fragment.argument);
    return count;
}

}  // namespace pos
