#pragma once

#include <string>
#include <utility>
#include <vector>

namespace pos {

// The sort of a query: its column, then the columns that break its ties.
struct OrderBuilder {
    struct Key {
        std::string column;
        bool descending = false;
    };

    std::string column;
    bool descending = false;
    std::vector<Key> tieBreakers;

    std::string compile() const {
        std::string text = "ORDER BY " + keyText(column, descending);
        for (const auto& key : tieBreakers) text += ", " + keyText(key.column, key.descending);
        return text;
    }

private:
    static std::string keyText(const std::string& name, bool desc) { return name + (desc ? " DESC" : " ASC"); }
};

}  // namespace pos
