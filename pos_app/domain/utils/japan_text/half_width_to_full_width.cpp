/*
 * Widens half-width katakana and ASCII letters and digits by table lookup, one code point at a
 * time. The table is filled on first use from the kana list and three ASCII ranges, and later
 * calls only read it.
 */
#include "domain/utils/japan_text/half_width_to_full_width.h"

#include <iterator>

#include "domain/utils/japan_text/code_points.h"

namespace pos {

namespace {

// U+FF66..U+FF9F in order: each half-width katakana's narrow compatibility
// form.
constexpr char32_t kKatakana[] = {U'ヲ', U'ァ', U'ィ', U'ゥ', U'ェ', U'ォ', U'ャ', U'ュ', U'ョ',  U'ッ', U'ー', U'ア',
                                  U'イ', U'ウ', U'エ', U'オ', U'カ', U'キ', U'ク', U'ケ', U'コ',  U'サ', U'シ', U'ス',
                                  U'セ', U'ソ', U'タ', U'チ', U'ツ', U'テ', U'ト', U'ナ', U'ニ',  U'ヌ', U'ネ', U'ノ',
                                  U'ハ', U'ヒ', U'フ', U'ヘ', U'ホ', U'マ', U'ミ', U'ム', U'メ',  U'モ', U'ヤ', U'ユ',
                                  U'ヨ', U'ラ', U'リ', U'ル', U'レ', U'ロ', U'ワ', U'ン', 0x3099, 0x309A};
// The list is indexed by the distance from U+FF66, so one kana left out or added would shift the
// mapping of all that follow it.
static_assert(std::size(kKatakana) == 0xFF9F - 0xFF66 + 1);

}  // namespace

const std::unordered_map<char32_t, char32_t>& HalfWidthToFullWidth::mapCharHalfWidthToFullWidth() {
    static const auto table = [] {
        std::unordered_map<char32_t, char32_t> map;
        for (char32_t i = 0; i < std::size(kKatakana); ++i) map[0xFF66 + i] = kKatakana[i];
        const auto ascii = [&](char32_t from, char32_t to) {
            // The full-width forms lie at a fixed distance from ASCII: "A" is 0x41 and becomes
            // 0xFF21.
            for (char32_t c = from; c <= to; ++c) map[c] = c + 0xFEE0;
        };
        ascii(U'0', U'9');
        ascii(U'A', U'Z');
        ascii(U'a', U'z');
        return map;
    }();
    return table;
}

std::string HalfWidthToFullWidth::convertHalfWidthToFullWith(std::string_view text) {
    const auto& table = mapCharHalfWidthToFullWidth();
    std::string out;
    // An upper bound: an ASCII byte can grow to three bytes, while half-width kana take three
    // before and after.
    out.reserve(text.size() * 3);
    CodePoints(text).forEach([&](const CodePoint& point) {
        const auto it = table.find(point.value);
        if (it == table.end()) {
            // Copies the source bytes, not the decoded value, so a malformed byte stays as it was
            // instead of turning into U+FFFD.
            out.append(text.substr(point.offset, point.length));
        } else {
            CodePoints::append(out, it->second);
        }
    });
    return out;
}

}  // namespace pos
