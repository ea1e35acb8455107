#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "domain/core/json.h"
#include "infrastructure/tablequery/column.h"
#include "infrastructure/tablequery/statement.h"

namespace pos {

class UnsupportedOperationError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// The condition on one column of a query. Conditions set through `isNull` or
// `isBetween` are kept as a raw condition that wins over a later plain one.
class WhereBuilder {
public:
    explicit WhereBuilder(Column column) : column_(std::move(column)) {}

    WhereBuilder& equals(Json value);
    WhereBuilder& contains(const std::string& text);
    // LIKE with every character of the text taken literally: a typed "%" or
    // "_" matches only itself. `shortIndexed`: the column has an index of its
    // short substrings, which a term of one or two characters goes through.
    WhereBuilder& containsLiteral(const std::string& text, bool shortIndexed = false);
    WhereBuilder& isNull();

    template <typename T>
    WhereBuilder& isBetween(const T& lower, const T& upper) {
        if constexpr (std::is_enum_v<T>) {
            throw UnsupportedOperationError("Do not support this operation");
        } else {
            setBetween(Json(lower), Json(upper));
            return *this;
        }
    }

    // "%<text>%" with the text's LIKE wildcards and the escape character "#"
    // escaped by "#", for a statement that names `kLikeEscape` after it.
    static std::string literalContainsPattern(const std::string& text);
    static constexpr const char* kLikeEscape = " ESCAPE '#'";
    // "<column> <like> <pattern> ESCAPE '#'" for the text taken literally,
    // `like` being LIKE or ILIKE. A term of one or two characters on a column
    // with a short-substring index (`shortIndexed`) is looked up in that
    // index, the LIKE kept as the exact filter but off the trigram index,
    // which would read itself whole for such a term.
    static std::string literalContainsCondition(Statement& out, const std::string& column, std::string_view like,
                                                const std::string& text, bool shortIndexed);

    // Appends the condition to `out`, its values bound in text order.
    void compile(Statement& out) const;

    bool active() const { return active_; }
    bool isOr() const { return isOr_; }
    int order() const { return order_; }
    const Column& column() const { return column_; }

    void setOrder(int order) { order_ = order; }
    void setOr() { isOr_ = true; }

private:
    // Text around the bound values: fragments.size() == values.size() + 1.
    struct Raw {
        std::vector<std::string> fragments;
        std::vector<Json> values;
    };
    void setBetween(Json lower, Json upper);

    // A view of a literal: assigning a literal to a std::string here made GCC 12
    // at -O3 warn of an overlapping copy (-Wrestrict) that cannot happen.
    std::string_view operator_ = "=";
    std::optional<Raw> raw_;
    Json value_ = nullptr;
    bool escapeHash_ = false;
    // The literal term of containsLiteral on a column with a short-substring index.
    std::optional<std::string> shortIndexedTerm_;
    bool active_ = false;
    bool isOr_ = false;
    int order_ = 0;
    Column column_;
};

}  // namespace pos
