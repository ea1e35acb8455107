#include "generated/message_template.h"

#include <algorithm>

namespace pos {

std::string MessageTemplate::apply(std::span<const MessageArgument> arguments) const {
    std::string text;
    for (const MessagePiece& piece : pieces_) {
        if (piece.argument == 0) {
            text += piece.literal;
        } else if (static_cast<size_t>(piece.argument) <= arguments.size()) {
            text += arguments[piece.argument - 1].text();
        }
    }
    return text;
}

int MessageTemplate::argumentCount() const {
    int count = 0;
    for (const MessagePiece& piece : pieces_) count = std::max(count, piece.argument);
    return count;
}

}  // namespace pos
