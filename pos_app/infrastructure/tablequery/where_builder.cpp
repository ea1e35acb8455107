/*
 * Builds the SQL condition of one column in two stages: the setters record an operator, a value
 * and flags, and compile turns them into text with numbered placeholders. A later plain setter
 * replaces an earlier one, but none of them clears raw_, so a null or range test stays in force.
 * Text searches become LIKE patterns with "#" as the escape character.
 */
#include "infrastructure/tablequery/where_builder.h"

#include "infrastructure/tablequery/short_terms.h"

namespace pos {

WhereBuilder& WhereBuilder::equals(Json value) {
    operator_ = "=";
    value_ = std::move(value);
    escapeHash_ = false;
    shortIndexedTerm_.reset();
    active_ = true;
    return *this;
}

WhereBuilder& WhereBuilder::contains(const std::string& text) {
    operator_ = "LIKE";
    value_ = "%#" + text + "%";
    escapeHash_ = true;
    shortIndexedTerm_.reset();
    active_ = true;
    return *this;
}

WhereBuilder& WhereBuilder::containsLiteral(const std::string& text, bool shortIndexed) {
    operator_ = "LIKE";
    value_ = literalContainsPattern(text);
    escapeHash_ = true;
    shortIndexedTerm_.reset();
    if (shortIndexed) shortIndexedTerm_ = text;
    active_ = true;
    return *this;
}

std::string WhereBuilder::literalContainsPattern(const std::string& text) {
    std::string pattern = "%";
    for (char c : text) {
        // The escape goes in front of the character it protects: "5%" becomes "%5#%%", whose last
        // "%" is the wildcard again.
        if (c == '%' || c == '_' || c == '#') pattern += '#';
        pattern += c;
    }
    return pattern + "%";
}

std::string WhereBuilder::literalContainsCondition(Statement& out, const std::string& column, std::string_view like,
                                                   const std::string& text, bool shortIndexed) {
    std::string condition = column + " ";
    condition += like;
    condition += " " + out.bind(literalContainsPattern(text)) + kLikeEscape;
    // The short form binds two values, the pattern and then the bare text: for "ab" in an empty
    // statement, $1 is "%ab%" and $2 is "ab".
    if (!shortIndexed || !short_terms::isShort(text)) return condition;
    // IS TRUE keeps the LIKE's estimate but no index can take it.
    return "((" + condition + ") IS TRUE AND (" + short_terms::kFunction + "(" + column + ")" +
           short_terms::kCollation + ") @> ARRAY[lower(" + out.bind(text) + "::text)]" + short_terms::kCollation + ")";
}

WhereBuilder& WhereBuilder::isNull() {
    raw_ = Raw{{"IS NULL"}, {}};
    active_ = true;
    return *this;
}

void WhereBuilder::setBetween(Json lower, Json upper) {
    raw_ = Raw{{"BETWEEN ", " AND ", ""}, {std::move(lower), std::move(upper)}};
    active_ = true;
}

void WhereBuilder::compile(Statement& out) const {
    if (shortIndexedTerm_ && !raw_) {
        out.text += literalContainsCondition(out, column_.name, operator_, *shortIndexedTerm_, true);
        return;
    }
    out.text += column_.name + " ";
    if (raw_) {
        // Fragments and values alternate, and the last fragment has no value after it: a range
        // gives "BETWEEN ", $1, " AND ", $2, "".
        for (size_t i = 0; i < raw_->fragments.size(); ++i) {
            out.text += raw_->fragments[i];
            if (i < raw_->values.size()) out.text += out.bind(raw_->values[i]);
        }
        return;
    }
    out.text += operator_;
    out.text += ' ';
    out.text += out.bind(value_);
    if (escapeHash_) out.text += kLikeEscape;
}

}  // namespace pos
