#include "infrastructure/tablequery/postgres_access.h"

#include <libpq-fe.h>

#include <cstdio>
#include <memory>
#include <optional>

#include "domain/core/date_time.h"
#include "platform/debug_log.h"

namespace pos {

namespace {

struct ResultDeleter {
    void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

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
// digits when there are microseconds, and "Z". A value without a zone keeps
// its wall-clock digits; one with a zone is moved to UTC.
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
    if (rest.empty()) return text + " 00:00:00.000Z";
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
    return text + "Z";
}

Json cellValue(const PGresult* result, int row, int column) {
    if (PQgetisnull(result, row, column)) return nullptr;
    const char* raw = PQgetvalue(result, row, column);
    const std::string_view text(raw, static_cast<size_t>(PQgetlength(result, row, column)));
    switch (PQftype(result, column)) {
        case kBool:
            return text == "t";
        case kInt2:
        case kInt4:
        case kInt8:
        case kOid:
            return std::stoll(std::string(text));
        case kFloat4:
        case kFloat8: {
            if (text == "NaN" || text == "Infinity" || text == "-Infinity") return std::string(text);
            return std::stod(std::string(text));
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

std::string parameterText(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
    return value.dump();
}

void refuseNulInTextParameters(const std::vector<Json>& values) {
    for (size_t i = 0; i < values.size(); ++i) {
        if (values[i].is_string() && values[i].get_ref<const std::string&>().find('\0') != std::string::npos) {
            throw DatabaseError("parameter $" + std::to_string(i + 1) + " holds a NUL character, which a text cannot",
                                "22021");
        }
    }
}

PostgresAccess::PostgresAccess(const std::string& conninfo) { adopt(PQconnectdb(conninfo.c_str())); }

PostgresAccess::PostgresAccess(const PostgresSettings& settings) {
    const char* keys[] = {"host", "port", "dbname", "user", "password", "sslmode", nullptr};
    const char* values[] = {settings.host.c_str(),
                            settings.port.c_str(),
                            settings.database.c_str(),
                            settings.user.c_str(),
                            settings.password.c_str(),
                            settings.requireTls ? "require" : "prefer",
                            nullptr};
    adopt(PQconnectdbParams(keys, values, 0));
}

void PostgresAccess::adopt(pg_conn* conn) {
    conn_ = conn;
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
        const std::string message = conn_ ? PQerrorMessage(conn_) : "out of memory";
        if (conn_) PQfinish(conn_);
        conn_ = nullptr;
        throw DatabaseConnectError("cannot connect to the database: " + message);
    }
    PQsetClientEncoding(conn_, "UTF8");
    // Server notices ("already exists, skipping") go to the debug log, not to standard error.
    PQsetNoticeProcessor(
        conn_, [](void*, const char* message) { debugLog()->debug("notice: {}", message); }, nullptr);
    try {
        // The conversions above read ISO dates.
        execute("SET DateStyle TO ISO");
    } catch (...) {
        PQfinish(conn_);
        conn_ = nullptr;
        throw;
    }
}

PostgresAccess::~PostgresAccess() {
    if (conn_) PQfinish(conn_);
}

void PostgresAccess::fail(const std::string& text, const char* serverMessage, const char* sqlState) {
    std::string message = serverMessage && *serverMessage ? serverMessage : PQerrorMessage(conn_);
    // A data exception quotes the value that did not fit; keep its place, not the value.
    if (sqlState && std::string_view(sqlState).substr(0, 2) == "22") {
        std::string masked;
        bool quoted = false;
        for (char c : message) {
            if (c == '"') {
                masked += quoted ? "…\"" : "\"";
                quoted = !quoted;
            } else if (!quoted) {
                masked += c;
            }
        }
        message = masked;
    }
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
    if (PQstatus(conn_) == CONNECTION_BAD) {
        throw DatabaseConnectionLostError("the database connection was lost: " + message, sqlState ? sqlState : "");
    }
    // The statement text names the failing statement; it holds no values.
    throw DatabaseError(message + " (statement: " + text + ")", sqlState ? sqlState : "");
}

std::vector<Json> PostgresAccess::run(const std::string& text, const std::vector<Json>& values) {
    refuseNulInTextParameters(values);
    std::vector<std::string> texts;
    std::vector<const char*> pointers;
    texts.reserve(values.size());
    for (const auto& v : values) texts.push_back(v.is_null() ? std::string() : parameterText(v));
    for (size_t i = 0; i < values.size(); ++i) pointers.push_back(values[i].is_null() ? nullptr : texts[i].c_str());

    std::lock_guard lock(mutex_);
    Result result(PQexecParams(conn_, text.c_str(), static_cast<int>(pointers.size()), nullptr, pointers.data(),
                               nullptr, nullptr, 0));
    const auto status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
        // Only the primary message: the detail and context lines can quote the
        // bound values (a duplicate key, a parameter that did not read).
        fail(text, result ? PQresultErrorField(result.get(), PG_DIAG_MESSAGE_PRIMARY) : nullptr,
             result ? PQresultErrorField(result.get(), PG_DIAG_SQLSTATE) : nullptr);
    }
    std::vector<Json> rows;
    const int rowCount = PQntuples(result.get());
    const int columnCount = PQnfields(result.get());
    rows.reserve(static_cast<size_t>(rowCount));
    for (int r = 0; r < rowCount; ++r) {
        Json row = Json::object();
        // A name that occurs twice keeps its first place and the later value.
        for (int c = 0; c < columnCount; ++c) row[PQfname(result.get(), c)] = cellValue(result.get(), r, c);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<Json> PostgresAccess::query(std::string text, const std::vector<std::string>& returningFields,
                                        const std::vector<Json>& substitutionValues) {
    if (!returningFields.empty()) {
        text += " RETURNING ";
        for (size_t i = 0; i < returningFields.size(); ++i) text += (i ? ", " : "") + returningFields[i];
    }
    debugLog()->debug("query: {}", text);
    return run(text, substitutionValues);
}

void PostgresAccess::execute(const std::string& text) { run(text, {}); }

void PostgresAccess::control(const char* text) {
    debugLog()->debug("query: {}", text);
    run(text, {});
}

void PostgresAccess::finish() {
    // A statement that failed inside the work leaves the transaction aborted even
    // when the work went on; COMMIT would then quietly roll back.
    if (PQtransactionStatus(conn_) == PQTRANS_INERROR) {
        throw DatabaseError("a statement of the transaction failed; nothing of it was stored");
    }
    inTransaction_ = false;
    control("COMMIT");
}

void PostgresAccess::abandon() {
    if (!inTransaction_) return;  // COMMIT itself failed: the server has already ended the transaction
    inTransaction_ = false;
    try {
        control("ROLLBACK");
    } catch (const std::exception& e) {
        debugLog()->error("rollback failed: {}", e.what());
    }
}

}  // namespace pos
