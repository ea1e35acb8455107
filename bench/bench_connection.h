#pragma once

// What the database benchmarks share: a libpq connection that runs set-up
// scripts and prepared statements, and the store server's SQL files.
#include <libpq-fe.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace pos::bench {

struct PgConnDeleter {
    void operator()(PGconn* c) const { PQfinish(c); }
};
struct PgResultDeleter {
    void operator()(PGresult* r) const { PQclear(r); }
};
using PgResult = std::unique_ptr<PGresult, PgResultDeleter>;

class Connection {
public:
    explicit Connection(const std::string& conninfo) : conn_(PQconnectdb(conninfo.c_str())) {
        if (!conn_ || PQstatus(conn_.get()) != CONNECTION_OK) {
            throw std::runtime_error(std::string("cannot reach the bench server (run `make bench`): ") +
                                     (conn_ ? PQerrorMessage(conn_.get()) : "out of memory"));
        }
    }

    void script(const std::string& sql) { check(PgResult(PQexec(conn_.get(), sql.c_str()))); }
    // Parameter types are left to the server, as the statement's casts say.
    void prepare(const char* name, const std::string& text) {
        check(PgResult(PQprepare(conn_.get(), name, text.c_str(), 0, nullptr)));
    }
    // The prepared statement's rows, nothing converted.
    PgResult execute(const char* name, const std::vector<std::string>& values) {
        std::vector<const char*> pointers;
        for (const auto& v : values) pointers.push_back(v.c_str());
        PgResult r(
            PQexecPrepared(conn_.get(), name, static_cast<int>(pointers.size()), pointers.data(), nullptr, nullptr, 0));
        check(r);
        return r;
    }

private:
    void check(const PgResult& r) {
        const auto status = PQresultStatus(r.get());
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            throw std::runtime_error(PQerrorMessage(conn_.get()));
    }
    std::unique_ptr<PGconn, PgConnDeleter> conn_;
};

inline std::string sqlFile(const std::string& name) {
    std::ifstream in(std::filesystem::path(POS_SOURCE_DIR) / "scripts" / "sql" / name);
    std::stringstream text;
    text << in.rdbuf();
    if (text.str().empty()) throw std::runtime_error("cannot read scripts/sql/" + name);
    return text.str();
}

}  // namespace pos::bench
