#pragma once

#include <mutex>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "domain/core/database_error.h"
#include "domain/core/json.h"
#include "infrastructure/tablequery/statement.h"

struct pg_conn;

namespace pos {

// Where the register's database is. Each value travels to the client on its
// own, so a password with blanks or quotes cannot change the other settings.
struct PostgresSettings {
    std::string host;
    std::string port;
    std::string database;
    std::string user;
    std::string password;
    // TLS required: the connection fails rather than going on in the clear.
    bool requireTls = false;
};

// The process's one PostgreSQL connection. Statements run one at a time, every
// value bound as a parameter of unfixed type so the server converts it as it
// would a quoted literal. Rows come back as ordered maps keyed by column name.
class PostgresAccess {
public:
    // Opens the connection; DatabaseConnectError when it cannot.
    explicit PostgresAccess(const std::string& conninfo);
    explicit PostgresAccess(const PostgresSettings& settings);
    ~PostgresAccess();
    PostgresAccess(const PostgresAccess&) = delete;
    PostgresAccess& operator=(const PostgresAccess&) = delete;

    // Logs the text with "query: " (never the values), runs it and answers its
    // rows. `returningFields` adds a RETURNING list.
    std::vector<Json> query(std::string text, const std::vector<std::string>& returningFields = {},
                            const std::vector<Json>& substitutionValues = {});
    std::vector<Json> query(const Statement& statement, const std::vector<std::string>& returningFields = {}) {
        return query(statement.text, returningFields, statement.params);
    }

    // Runs a schema statement without writing it to the log.
    void execute(const std::string& text);

    // Runs `work` between BEGIN and COMMIT; any failure rolls every statement
    // of it back and passes on. A call inside a running transaction joins it.
    // Other threads' statements wait until the transaction has ended.
    template <typename Work>
    auto transaction(Work&& work) -> std::invoke_result_t<Work> {
        std::lock_guard lock(mutex_);
        if (inTransaction_) return work();
        control("BEGIN");
        inTransaction_ = true;
        try {
            if constexpr (std::is_void_v<std::invoke_result_t<Work>>) {
                work();
                finish();
            } else {
                auto result = work();
                finish();
                return result;
            }
        } catch (...) {
            abandon();
            throw;
        }
    }

    bool inTransaction() const {
        std::lock_guard lock(mutex_);
        return inTransaction_;
    }

private:
    void adopt(pg_conn* conn);
    std::vector<Json> run(const std::string& text, const std::vector<Json>& values);
    void control(const char* text);
    void finish();
    void abandon();
    [[noreturn]] void fail(const std::string& text, const char* serverMessage, const char* sqlState);

    pg_conn* conn_ = nullptr;
    mutable std::recursive_mutex mutex_;
    bool inTransaction_ = false;
};

// A value as PostgreSQL reads a bound parameter: text as is, numbers and
// booleans in their literal form, lists and maps as JSON text.
std::string parameterText(const Json& value);

// Parameters travel as C strings, so a text holding NUL would be cut there
// ("AB\0ZZ" would look up "AB"), and PostgreSQL text cannot hold NUL anyway.
// Fails with DatabaseError (SQL state 22021) naming the parameter's place.
void refuseNulInTextParameters(const std::vector<Json>& values);

}  // namespace pos
