/*
 * Turns one table's conditions, ordering and paging into SQL text, with values handed to the
 * Statement's bind rather than written into that text. Conditions are kept one per declared
 * column, and naming a column stamps it with a rising counter, which later decides its place in
 * the WHERE clause. A read is assembled in two steps: compileRead gives the select head, then
 * compileInto appends the conditions and the tail. Inserts and updates take their columns from the
 * keys of JSON rows, and each key used there must pass requireColumnName because it enters the
 * text unquoted.
 */
#include "infrastructure/tablequery/query.h"

#include <algorithm>
#include <stdexcept>

#include "platform/debug_log.h"

namespace pos {

namespace {

std::vector<std::string> rowKeys(const Json& row) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : row.items()) keys.push_back(key);
    return keys;
}

// A name in double quotes; a quote inside it is doubled, so it stays one name.
std::string quotedIdentifier(const std::string& name) {
    std::string text = "\"";
    for (char c : name) text += c == '"' ? std::string("\"\"") : std::string(1, c);
    return text + "\"";
}

}  // namespace

// Accepts ASCII letters, digits and underscores with no leading digit: `unit_2` passes, `2nd` and
// an empty name throw. The answer is a reference to the argument itself, so a temporary passed in
// must outlive its use.
const std::string& requireColumnName(const std::string& name) {
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
    bool ok = !name.empty() && letter(name[0]);
    for (char c : name) ok = ok && (letter(c) || (c >= '0' && c <= '9'));
    if (!ok) throw std::invalid_argument("not a column name: " + Json(name).dump());
    return name;
}

// The quotes keep upper case in the name, which PostgreSQL would otherwise fold to lower case.
std::string tableReference(const std::string& tableName) { return "public.\"" + tableName + "\""; }

Query::Query(std::vector<Column> columns) : columns_(std::move(columns)) {
    for (const auto& column : columns_) {
        auto it = std::find_if(conditions_.begin(), conditions_.end(),
                               [&](const auto& entry) { return entry.first == column.name; });
        // A column declared twice keeps its first position but takes the later declaration, so a
        // lookup by name finds a single builder.
        if (it != conditions_.end()) {
            it->second = WhereBuilder(column);
        } else {
            conditions_.emplace_back(column.name, WhereBuilder(column));
        }
    }
}

WhereBuilder* Query::where(const std::string& columnName) {
    // The counter also rises for an unknown column. The gap is harmless, as stamps are only
    // compared. Naming a column again moves its condition to the end.
    ++counter_;
    auto it = std::find_if(conditions_.begin(), conditions_.end(),
                           [&](const auto& entry) { return entry.first == columnName; });
    if (it == conditions_.end()) return nullptr;
    it->second.setOrder(counter_);
    return &it->second;
}

WhereBuilder& Query::require(const std::string& columnName) {
    if (auto* builder = where(columnName)) return *builder;
    throw std::invalid_argument("the query does not declare the column " + Json(columnName).dump());
}

// Marks the condition named last, and compileInto reads that mark when it joins it to the one
// after it. So the call belongs between two where calls.
void Query::orWhere() {
    if (conditions_.empty()) return;
    WhereBuilder* last = &conditions_.front().second;
    for (auto& [name, builder] : conditions_) {
        if (builder.order() >= last->order()) last = &builder;
    }
    last->setOr();
}

void Query::orderBy(const std::string& columnName, bool descending) {
    // Replaces the whole ordering, earlier tie-breakers included.
    order = OrderBuilder{requireColumnName(columnName), descending, {}};
}

void Query::thenBy(const std::string& columnName, bool descending) {
    if (!order) return orderBy(columnName, descending);
    order->tieBreakers.push_back(OrderBuilder::Key{requireColumnName(columnName), descending});
}

void Query::compileTail(Statement& out) const {
    if (order) out.text += " " + order->compile();
    if (limit) out.text += " LIMIT " + std::to_string(*limit);
    if (offset) out.text += " OFFSET " + std::to_string(*offset);
}

void Query::compileInto(Statement& out) const {
    std::vector<const WhereBuilder*> active;
    for (const auto& [name, builder] : conditions_) {
        if (builder.active()) active.push_back(&builder);
    }
    std::stable_sort(active.begin(), active.end(),
                     [](const WhereBuilder* a, const WhereBuilder* b) { return a->order() < b->order(); });
    if (!active.empty()) {
        out.text += " WHERE ";
        for (size_t i = 0; i < active.size(); ++i) {
            // The connector comes from the condition on the left. No brackets are added here, so
            // conditions a, b and c with orWhere called after a read `a OR b AND c`, which SQL
            // takes as a OR (b AND c).
            if (i > 0) out.text += active[i - 1]->isOr() ? " OR " : " AND ";
            active[i]->compile(out);
        }
    }
    compileTail(out);
}

Statement Query::compile() const {
    Statement out;
    compileInto(out);
    return out;
}

// This query's own ordering and limits are appended right after the table. A caller that goes on
// with compileInto therefore starts from an empty Query, or the tail would land before the WHERE.
std::string Query::compileRead(const std::optional<std::vector<std::string>>& fields,
                               const std::string& tableRef) const {
    std::string list;
    if (!fields) {
        list = "*";
    } else if (fields->empty()) {
        // An empty list still answers one row per match, each holding just the constant 1.
        list = "1";
    } else {
        for (const auto& f : *fields) {
            if (!list.empty()) list += ",";
            // A leading digit or bracket marks an expression: `(count(*))` goes in as it is, while
            // `count(*)` would be quoted as a column name.
            const bool verbatim = !f.empty() && ((f[0] >= '0' && f[0] <= '9') || f[0] == '(');
            list += verbatim ? f : quotedIdentifier(f);
        }
    }
    Statement head;
    head.text = "select " + list + " from " + tableRef;
    compileTail(head);
    return head.text;
}

std::optional<Statement> Query::compileInsert(std::vector<Json> rows, const std::vector<std::string>& columns,
                                              const std::string& tableRef) {
    // Row values may hold staff codes or passwords: the log gets the keys only.
    if (debugLog()->should_log(spdlog::level::debug)) {
        debugLog()->debug("e.toJson():  {} row(s) of {} -- {}", rows.size(),
                          rows.empty() ? std::string("[]") : Json(rowKeys(rows.front())).dump(), rows.empty());
    }
    if (rows.empty()) return std::nullopt;

    // The first row alone decides the columns, and its keys missing from `columns` are dropped
    // silently. With a first row {a:1, b:2}, a second row {b:3, c:4} gives NULL for a, binds 3 and
    // ignores c.
    std::vector<std::string> keys;
    for (const auto& [key, value] : rows.front().items()) {
        if (std::find(columns.begin(), columns.end(), key) != columns.end()) keys.push_back(requireColumnName(key));
    }
    Statement out;
    out.text = "INSERT INTO " + tableRef + " (";
    for (size_t i = 0; i < keys.size(); ++i) out.text += (i ? ", " : "") + keys[i];
    out.text += ") VALUES";
    for (size_t r = 0; r < rows.size(); ++r) {
        if (r > 0) out.text += ",";
        out.text += " (";
        // By key, so a row whose keys come in another order cannot fill the wrong columns.
        for (size_t k = 0; k < keys.size(); ++k) {
            if (k > 0) out.text += ", ";
            const auto it = rows[r].find(keys[k]);
            const bool isNull = it == rows[r].end() || it->is_null();
            out.text += isNull ? std::string("NULL") : out.bind(*it);
        }
        out.text += ")";
    }
    return out;
}

Statement Query::compileUpdate(const Json& values, const std::string& tableRef, const Json& id) {
    Statement out;
    out.text = "UPDATE " + tableRef + " set ";
    bool any = false;
    for (const auto& [key, value] : values.items()) {
        if (key == "id") continue;
        if (any) out.text += ",";
        any = true;
        out.text += requireColumnName(key) + "=" + (value.is_null() ? std::string("NULL") : out.bind(value));
    }
    // With nothing to set, as when `id` is the only key, the answer is an empty statement, which
    // the caller must check for before running it.
    if (!any) return Statement{};
    out.text += " where id=" + out.bind(id);
    return out;
}

// Conditions are left out of this text; only paging, ordering and column names appear.
std::string Query::toString() const {
    std::string text = "Query(limit: " + (limit ? std::to_string(*limit) : "null") +
                       ", offset: " + (offset ? std::to_string(*offset) : "null") +
                       ", order: " + (order ? order->compile() : "null") + ", columns: [";
    for (size_t i = 0; i < columns_.size(); ++i) text += (i ? ", " : "") + columns_[i].name;
    return text + "])";
}

}  // namespace pos
