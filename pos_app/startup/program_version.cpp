/*
 * Ranks two version strings by cutting each into lower-cased text runs and digit runs without
 * leading zeros, then comparing the parts pair by pair until one pair differs. If all shared pairs
 * tie, the extra parts of the longer version decide. Digit runs stay strings throughout, so a
 * number of any length cannot overflow.
 */
#include "startup/program_version.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace pos {
namespace {

struct Part {
    bool number = false;
    std::string text;  // a number without its leading zeros
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSeparator(char c) { return c == '.' || c == '-' || c == '_' || c == '+' || c == ' '; }

std::vector<Part> partsOf(std::string_view version) {
    std::vector<Part> parts;
    size_t i = 0;
    while (i < version.size()) {
        if (isSeparator(version[i])) {
            ++i;
            continue;
        }
        const bool number = isDigit(version[i]);
        // A run ends at a separator or where digits meet other characters, so "1.0beta2" gives 1,
        // 0, beta and 2.
        size_t end = i;
        while (end < version.size() && !isSeparator(version[end]) && isDigit(version[end]) == number) ++end;
        std::string text(version.substr(i, end - i));
        if (number) {
            // For "000" the search finds nothing and returns npos, which min caps at the length,
            // so zero becomes an empty text; "010" becomes "10". compareRest relies on empty
            // meaning zero.
            text.erase(0, std::min(text.find_first_not_of('0'), text.size()));
        } else {
            std::transform(text.begin(), text.end(), text.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        }
        parts.push_back(Part{number, std::move(text)});
        i = end;
    }
    return parts;
}

int sign(int value) { return (value > 0) - (value < 0); }

int comparePart(const Part& a, const Part& b) {
    if (a.number != b.number) return a.number ? 1 : -1;
    // Without leading zeros the longer digit run is the larger number, so "10" beats "9" here;
    // runs of equal length rank correctly as text.
    if (a.number && a.text.size() != b.text.size()) return a.text.size() > b.text.size() ? 1 : -1;
    return sign(a.text.compare(b.text));
}

// How the longer version's remaining parts rank against nothing: zeros are
// nothing, a number above zero is newer, text (a pre-release) is older.
int compareRest(const std::vector<Part>& parts, size_t from) {
    for (size_t i = from; i < parts.size(); ++i) {
        if (!parts[i].number) return -1;
        if (!parts[i].text.empty()) return 1;
    }
    return 0;
}

}  // namespace

int ProgramVersion::compare(std::string_view a, std::string_view b) {
    const auto pa = partsOf(a);
    const auto pb = partsOf(b);
    const size_t common = std::min(pa.size(), pb.size());
    for (size_t i = 0; i < common; ++i) {
        if (const int c = comparePart(pa[i], pb[i]); c != 0) return c;
    }
    if (pa.size() > common) return compareRest(pa, common);
    // The rest belongs to b here, so its rank is turned round: "1.0" against "1.0.1" gives -1.
    if (pb.size() > common) return -compareRest(pb, common);
    return 0;
}

}  // namespace pos
