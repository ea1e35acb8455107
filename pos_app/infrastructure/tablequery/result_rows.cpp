#include "infrastructure/tablequery/result_rows.h"

#include <libpq-fe.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "domain/core/date_time.h"

namespace pos {

namespace {

// Type oids of the server's built-in types that need a conversion.
constexpr Oid kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kOid = 26, kJson = 114, kFloat4 = 700,
              kFloat8 = 701, kDate = 1082, kTimestamp = 1114, kTimestampTz = 1184, kJsonb = 3802;

bool digits(std::string_view s) {
    for (char c : s) {
        if (c < '0' || c > '9') return false;
    }
    return !s.empty();
}

// The client's date and time form: "yyyy-MM-dd HH:mm:ss.mmm", three more
// digits when there are microseconds. A value without a zone is the
// register's wall-clock time and stays so, without a zone, so that it reads
// back as the local time it was written at; one with a zone is moved to UTC
// and ends in "Z".
std::optional<std::string> dateTimeText(std::string_view value, Oid type) {
    if (type == kTimestampTz) {
        auto parsed = DateTime::tryParse(value);
        if (!parsed) return std::nullopt;
        const auto p = parsed->toUtc().parts();
        char buf[40];
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", p.year, p.month, p.day, p.hour, p.minute,
                      p.second, p.millisecond);
        std::string text = buf;
        if (p.microsecond != 0) {
            std::snprintf(buf, sizeof buf, "%03d", p.microsecond);
            text += buf;
        }
        return text + "Z";
    }
    // "yyyy-MM-dd" with an optional " HH:mm:ss[.ffffff]"; anything else
    // (infinity, years before Christ) is passed on as the server wrote it.
    if (value.size() < 10 || !digits(value.substr(0, 4)) || value[4] != '-' || value[7] != '-') return std::nullopt;
    std::string text(value.substr(0, 10));
    std::string_view rest = value.substr(10);
    if (rest.empty()) return text + " 00:00:00.000";
    if (rest.size() < 9 || rest[0] != ' ' || rest[3] != ':' || rest[6] != ':') return std::nullopt;
    text += std::string(rest.substr(0, 9));
    std::string fraction;
    if (rest.size() > 9) {
        if (rest[9] != '.' || !digits(rest.substr(10))) return std::nullopt;
        fraction = std::string(rest.substr(10));
    }
    fraction.resize(6, '0');
    text += "." + fraction.substr(0, 3);
    if (fraction.substr(3) != "000") text += fraction.substr(3);
    return text;
}

Json cellValue(const PGresult* result, int row, int column) {
    const char* raw = PQgetvalue(result, row, column);
    const std::string_view text(raw, static_cast<size_t>(PQgetlength(result, row, column)));
    switch (PQftype(result, column)) {
        case kBool:
            return text == "t";
        case kInt2:
        case kInt4:
        case kInt8:
        case kOid: {
            int64_t number = 0;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
            if (error != std::errc() || end != text.data() + text.size()) return std::string(text);
            return number;
        }
        case kFloat4:
        case kFloat8: {
            // No JSON number holds these; they stay the server's words.
            if (text == "NaN" || text == "Infinity" || text == "-Infinity") return std::string(text);
            // Read in the C locale's form whatever locale the process runs in:
            // the server always writes a point.
            double number = 0;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
            if (error != std::errc() || end != text.data() + text.size()) return std::string(text);
            return number;
        }
        case kBytea: {
            size_t length = 0;
            std::unique_ptr<unsigned char, decltype(&PQfreemem)> bytes(
                PQunescapeBytea(reinterpret_cast<const unsigned char*>(raw), &length), &PQfreemem);
            Json list = Json::array();
            for (size_t i = 0; bytes && i < length; ++i) list.push_back(static_cast<int>(bytes.get()[i]));
            return list;
        }
        case kDate:
        case kTimestamp:
        case kTimestampTz: {
            if (auto converted = dateTimeText(text, PQftype(result, column))) return *converted;
            return std::string(text);
        }
        case kJson:
        case kJsonb:
            return Json::parse(text, nullptr, false);
        default:
            return std::string(text);  // text, numeric (as its decimal text), uuid and the rest
    }
}

}  // namespace

ResultColumns::ResultColumns(const pg_result* result) {
    const int columns = PQnfields(result);
    byName_.reserve(static_cast<size_t>(columns));
    names_.reserve(static_cast<size_t>(columns));
    for (int c = 0; c < columns; ++c) {
        byName_.emplace_back(PQfname(result, c), c);
        names_.emplace_back(PQfname(result, c));
    }
    std::sort(byName_.begin(), byName_.end());
}

bool ResultColumns::describes(const pg_result* result) const {
    if (PQnfields(result) != static_cast<int>(names_.size())) return false;
    for (size_t c = 0; c < names_.size(); ++c) {
        if (names_[c] != PQfname(result, static_cast<int>(c))) return false;
    }
    return true;
}

int ResultColumns::column(std::string_view name) const {
    // The last of the equal names is the later column.
    const auto after = std::upper_bound(byName_.begin(), byName_.end(), name,
                                        [](std::string_view n, const auto& entry) { return n < entry.first; });
    if (after == byName_.begin() || std::prev(after)->first != name) return -1;
    return std::prev(after)->second;
}

ResultRows::ResultRows(const pg_result* result, const ResultColumns* kept) : result_(result), columns_(kept) {
    if (!columns_ || !columns_->describes(result_)) {
        own_ = std::make_unique<const ResultColumns>(result_);
        columns_ = own_.get();
    }
}

int ResultRows::size() const { return PQntuples(result_); }

bool ResultRows::isNull(int row, int column) const { return PQgetisnull(result_, row, column) != 0; }

Json ResultRows::cell(int row, int column) const {
    if (isNull(row, column)) return nullptr;
    return cellValue(result_, row, column);
}

Json ResultRows::map(int row) const {
    Json map = Json::object();
    const int columns = PQnfields(result_);
    for (int c = 0; c < columns; ++c) map[PQfname(result_, c)] = cell(row, c);
    return map;
}

}  // namespace pos
