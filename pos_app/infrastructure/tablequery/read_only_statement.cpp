/*
 * Lexes the text by hand: it skips leading filler and comments, then takes the rest word by word
 * in lower case. The first word must be "select", and one listed word anywhere after it makes the
 * answer false.
 */
#include "infrastructure/tablequery/read_only_statement.h"

#include <string>

namespace pos {

namespace {

bool leadingFiller(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '('; }

// Underscore and dollar belong to a word, so a column such as last_update stays whole and does not
// match "update".
bool statementWordCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
}

// Words that make a SELECT more than a read: a table written (SELECT INTO, a
// data-changing WITH), rows locked, a sequence moved, a setting changed, a
// message sent, another session ended.
constexpr std::string_view kReadSideEffects =
    " into insert update delete merge share nextval setval set_config pg_notify pg_terminate_backend"
    " pg_cancel_backend lo_import lo_unlink ";

}  // namespace

bool readOnlyStatement(std::string_view text) {
    size_t at = 0;
    for (;;) {
        while (at < text.size() && leadingFiller(text[at])) ++at;
        // `at` never exceeds the size, so substr cannot throw; at the end it gives an empty view.
        if (text.substr(at, 2) == "/*") {
            const auto end = text.find("*/", at + 2);
            if (end == std::string_view::npos) return false;
            at = end + 2;
        } else if (text.substr(at, 2) == "--") {
            const auto end = text.find('\n', at);
            if (end == std::string_view::npos) return false;
            at = end + 1;
        } else {
            break;
        }
    }
    bool first = true;
    std::string word;
    // Runs one step past the end so that a word ending the text is checked too.
    for (size_t i = at; i <= text.size(); ++i) {
        if (i < text.size() && statementWordCharacter(text[i])) {
            const char c = text[i];
            word += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
            continue;
        }
        if (word.empty()) {
            if (first) return false;
            continue;
        }
        if (first && word != "select") return false;
        first = false;
        // The blanks around the word demand a whole entry: "set" does not match within "setval".
        if (word.find("advisory") != std::string::npos ||
            kReadSideEffects.find(" " + word + " ") != std::string_view::npos) {
            return false;
        }
        word.clear();
    }
    return !first;
}

}  // namespace pos
