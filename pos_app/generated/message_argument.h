#pragma once

#include <concepts>
#include <string>
#include <string_view>

namespace pos {

// An argument of a message template in its plain text form: a number as its
// decimal digits, a text unchanged.
class MessageArgument {
public:
    MessageArgument(std::string text) : text_(std::move(text)) {}
    MessageArgument(std::string_view text) : text_(text) {}
    MessageArgument(const char* text) : text_(text) {}

    template <std::integral Number>
    requires(!std::same_as<Number, bool> && !std::same_as<Number, char>) MessageArgument(Number number)
        : text_(std::to_string(number)) {}

    const std::string& text() const { return text_; }

private:
    std::string text_;
};

}  // namespace pos
