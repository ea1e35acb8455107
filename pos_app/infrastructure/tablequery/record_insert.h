#pragma once

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <tuple>
#include <type_traits>
#include <vector>

#include "domain/core/date_time.h"
#include "domain/core/defaulting_codec.h"
#include "domain/core/enum_texts.h"
#include "domain/core/json.h"
#include "domain/core/record.h"
#include "domain/core/value_codec.h"
#include "domain/dtos/dto_codecs.h"
#include "infrastructure/tablequery/column.h"
#include "infrastructure/tablequery/postgres_access.h"
#include "infrastructure/tablequery/query.h"
#include "infrastructure/tablequery/table_declaration.h"

namespace pos {

namespace detail {

template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};

// A plain value's text as a bound parameter reads it, as parameterText
// writes the value's map entry.
template <typename T>
std::optional<std::string> plainText(const T& value, std::optional<ColumnType> type) {
    if constexpr (std::is_same_v<T, std::string>) {
        // The empty text is no uuid: an absent id.
        if (type == ColumnType::uuid && value.empty()) return std::nullopt;
        return value;
    } else if constexpr (std::is_same_v<T, bool>) {
        return value ? "true" : "false";
    } else {
        return std::to_string(value);
    }
}

template <typename T>
constexpr bool kPlain = std::is_same_v<T, std::string> || std::is_same_v<T, bool> || std::is_integral_v<T>;

// A codec that writes a value as its plain codec does.
template <typename Codec, typename T>
constexpr bool kWritesAsPlain = std::is_same_v<Codec, ValueCodec<T>> || std::is_same_v<Codec, OrDefault<T>> ||
                                (std::is_same_v<Codec, LenientDateTime> && std::is_same_v<T, std::optional<DateTime>>);

// A real's text for a column of reals: the shortest that reads back as the
// same number, as a JSON number is written. None for a value JSON has no
// number for, or a column of another type, which the map's way handles.
inline std::optional<std::string> realText(double value, std::optional<ColumnType> type) {
    if (!std::isfinite(value) || (type != ColumnType::float_ && type != ColumnType::doublePrecision)) {
        return std::nullopt;
    }
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (written.ec != std::errc()) return std::nullopt;
    return std::string(buffer, written.ptr);
}

// The text of a value as its map entry holds it: null is NULL, an empty text
// in a uuid column NULL, a whole real in an integer column that integer.
inline std::optional<std::string> mapEntryText(const Json& value, std::optional<ColumnType> type) {
    if (value.is_null()) return std::nullopt;
    if (type == ColumnType::uuid && value.is_string() && value.get_ref<const std::string&>().empty()) {
        return std::nullopt;
    }
    if ((type == ColumnType::int_ || type == ColumnType::serial) && value.is_number_float()) {
        const double d = value.get<double>();
        if (std::trunc(d) == d && std::fabs(d) < 9.0e15) return std::to_string(static_cast<int64_t>(d));
    }
    return parameterText(value);
}

}  // namespace detail

// Inserting records of type R into one table, their values bound straight
// from the record's field table (the same values and columns as its map
// would give), each statement text written once per number of rows.
template <typename R>
class RecordInsert {
public:
    explicit RecordInsert(const TableDeclaration& table) : table_(tableReference(table.tableName)) {
        // A record names its own columns; the database assigns the ids.
        std::vector<std::string> allowed = fields<R>();
        forEachField<R>([&](const auto& f) {
            const std::string key(f.key);
            Slot slot;
            for (const auto& column : table.columns) {
                if (column.name == key) slot.type = column.type;
            }
            const bool insertable =
                key != "id" && key != "uuid" && std::find(allowed.begin(), allowed.end(), key) != allowed.end();
            if (insertable) {
                // A key given twice keeps its first place and its later value, as the map does.
                const auto same = std::find(columns_.begin(), columns_.end(), key);
                slot.position = static_cast<int>(same - columns_.begin());
                if (same == columns_.end()) columns_.push_back(requireColumnName(key));
            }
            slots_.push_back(slot);
        });
    }

    const std::vector<std::string>& columns() const { return columns_; }

    // The statement for `rows` records, with `tail` (a conflict clause, a
    // RETURNING list) after the values.
    std::string text(std::size_t rows, const std::string& tail) const {
        std::lock_guard lock(mutex_);
        const auto found = texts_.find({rows, tail});
        if (found != texts_.end()) return found->second;
        {
            std::string text = "INSERT INTO " + table_ + " (";
            for (std::size_t i = 0; i < columns_.size(); ++i) text += (i ? ", " : "") + columns_[i];
            text += ") VALUES";
            std::size_t placeholder = 0;
            for (std::size_t r = 0; r < rows; ++r) {
                text += r ? ", (" : " (";
                for (std::size_t c = 0; c < columns_.size(); ++c) {
                    text += (c ? ", $" : "$") + std::to_string(++placeholder);
                }
                text += ")";
            }
            text += tail;
            // Carts have a few sizes; a table written in many more keeps the commonest first ones.
            if (texts_.size() < kKeptTexts) texts_.emplace(std::pair{rows, tail}, text);
            return text;
        }
    }

    // The values of the records, row after row in the order of `columns`.
    PostgresAccess::ParameterTexts values(const std::vector<R>& records) const {
        PostgresAccess::ParameterTexts values(records.size() * columns_.size());
        std::size_t base = 0;
        for (const auto& record : records) {
            std::size_t index = 0;
            forEachField<R>([&](const auto& f) {
                const Slot& slot = slots_[index++];
                if (slot.position < 0) return;
                values[base + static_cast<std::size_t>(slot.position)] = textOf(record.*(f.member), f.codec, slot.type);
            });
            base += columns_.size();
        }
        return values;
    }

private:
    struct Slot {
        int position = -1;  // in `columns`; -1 for a field that is not inserted
        std::optional<ColumnType> type;
    };

    // The text of a value as its map entry would give it, written straight
    // from the value where its form is plain (the commonest columns).
    template <typename Member, typename Codec>
    static std::optional<std::string> textOf(const Member& value, const Codec& codec, std::optional<ColumnType> type) {
        if constexpr (detail::kWritesAsPlain<Codec, Member>) {
            if constexpr (detail::IsOptional<Member>::value) {
                if (!value) return std::nullopt;
                if (auto text = directText(*value, type)) return text;
            } else {
                if (auto text = directText(value, type)) return text;
            }
        }
        return detail::mapEntryText(codec.write(value), type);
    }

    // None where the map's way must decide.
    template <typename T>
    static std::optional<std::string> directText(const T& value, std::optional<ColumnType> type) {
        if constexpr (detail::kPlain<T>) {
            // The empty text in a uuid column is NULL, as the map's way gives it.
            return detail::plainText(value, type);
        } else if constexpr (std::is_same_v<T, double>) {
            return detail::realText(value, type);
        } else if constexpr (StoredEnum<T>) {
            return std::string(enumText(value));
        } else if constexpr (std::is_same_v<T, DateTime>) {
            return value.toIso8601String();
        } else {
            return std::nullopt;
        }
    }

    static constexpr std::size_t kKeptTexts = 64;

    std::string table_;
    std::vector<std::string> columns_;
    std::vector<Slot> slots_;
    mutable std::mutex mutex_;
    mutable std::map<std::pair<std::size_t, std::string>, std::string> texts_;
};

}  // namespace pos
