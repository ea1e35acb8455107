#include "infrastructure/tablequery/where_builder.h"

namespace pos {

WhereBuilder& WhereBuilder::equals(Json value) {
    operator_ = "=";
    value_ = std::move(value);
    escapeHash_ = false;
    active_ = true;
    return *this;
}

WhereBuilder& WhereBuilder::contains(const std::string& text) {
    operator_ = "LIKE";
    value_ = "%#" + text + "%";
    escapeHash_ = true;
    active_ = true;
    return *this;
}

WhereBuilder& WhereBuilder::containsLiteral(const std::string& text) {
    operator_ = "LIKE";
    value_ = literalContainsPattern(text);
    escapeHash_ = true;
    active_ = true;
    return *this;
}

std::string WhereBuilder::literalContainsPattern(const std::string& text) {
    std::string pattern = "%";
    for (char c : text) {
        if (c == '%' || c == '_' || c == '#') pattern += '#';
        pattern += c;
    }
    return pattern + "%";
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
    out.text += column_.name + " ";
    if (raw_) {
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
