#pragma once

#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "domain/core/json.h"
#include "domain/core/value_codec.h"

namespace pos {

// One entry of a record's field table: the key in its map, the member that
// holds the value and how the value is converted.
template <typename Record, typename Member, typename Codec>
struct Field {
    std::string_view key;
    Member Record::*member;
    Codec codec;
};

template <typename Record, typename Member>
constexpr auto field(std::string_view key, Member Record::*member) {
    return Field<Record, Member, ValueCodec<Member>>{key, member, ValueCodec<Member>{}};
}

template <typename Record, typename Member, typename Codec>
constexpr auto field(std::string_view key, Member Record::*member, Codec codec) {
    return Field<Record, Member, Codec>{key, member, codec};
}

// A record lists its fields once:
//   static constexpr auto columns() { return std::tuple{field("id", &R::idRM), ...}; }
// and everything below walks that list.
template <typename R>
concept Record = requires {
    R::columns();
};

template <Record R, typename Visit>
void forEachField(Visit&& visit) {
    std::apply([&](const auto&... f) { (visit(f), ...); }, R::columns());
}

template <Record R>
Json toJson(const R& record) {
    Json map = Json::object();
    forEachField<R>([&](const auto& f) { map[std::string(f.key)] = f.codec.write(record.*(f.member)); });
    return map;
}

// Fails with RecordTypeError, RecordFormatError or RecordArgumentError where a
// value does not read; an absent key reads like null.
template <Record R>
R fromJson(const Json& map) {
    if (!map.is_object())
        throw RecordTypeError(std::string("type error: a record needs a map, found ") + map.type_name());
    static const Json null = nullptr;
    R record{};
    forEachField<R>([&](const auto& f) {
        const std::string key(f.key);
        auto it = map.find(key);
        record.*(f.member) = f.codec.read(it == map.end() ? null : *it, key);
    });
    // A record whose values constrain one another checks them once all are read.
    if constexpr (requires { record.checkRead(); }) record.checkRead();
    return record;
}

// The column list: the keys of toJson in order, unless the record names its
// own list with `static std::vector<std::string> explicitFields()`.
template <Record R>
std::vector<std::string> fields() {
    if constexpr (requires { R::explicitFields(); }) {
        return R::explicitFields();
    } else {
        std::vector<std::string> keys;
        forEachField<R>([&](const auto& f) { keys.emplace_back(f.key); });
        return keys;
    }
}

template <Record R>
std::vector<std::pair<std::string, Json>> entries(const R& record) {
    std::vector<std::pair<std::string, Json>> out;
    const Json map = toJson(record);
    for (const auto& [key, value] : map.items()) out.emplace_back(key, value);
    return out;
}

// The cells of the record's row in a shared table; empty for a record that
// shows in no table.
template <typename R>
Json getRows(const R& record) {
    if constexpr (requires { record.getRows(); }) {
        return record.getRows();
    } else {
        return Json::object();
    }
}

// A record nested in another record's map.
template <Record R>
struct ValueCodec<R> {
    R read(const Json& v, std::string_view key) const {
        if (!v.is_object()) detail::typeError(key, "a map", v);
        return fromJson<R>(v);
    }
    Json write(const R& value) const { return toJson(value); }
};

}  // namespace pos
