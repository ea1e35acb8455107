#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pos {

// One Unicode code point of a UTF-8 text and the bytes it takes there. A byte
// that does not start a well-formed sequence reads as U+FFFD on its own, so
// garbage from a scanner is classified but never lost by a conversion.
struct CodePoint {
    char32_t value = 0;
    std::size_t offset = 0;
    std::size_t length = 0;
};

// Walks a UTF-8 text one code point at a time.
class CodePoints {
public:
    explicit CodePoints(std::string_view text) : text_(text) {}

    // The code point at `offset`; the offset must lie inside the text.
    CodePoint at(std::size_t offset) const;

    template <typename Visit>
    void forEach(Visit&& visit) const {
        for (std::size_t offset = 0; offset < text_.size();) {
            const CodePoint point = at(offset);
            visit(point);
            offset += point.length;
        }
    }

    // True as soon as `test` holds for one code point; the walk stops there.
    template <typename Test>
    bool any(Test&& test) const {
        for (std::size_t offset = 0; offset < text_.size();) {
            const CodePoint point = at(offset);
            if (test(point.value)) return true;
            offset += point.length;
        }
        return false;
    }

    // The number of code points.
    std::size_t count() const;

    static void append(std::string& out, char32_t value);

private:
    std::string_view text_;
};

}  // namespace pos
