#pragma once

#include <libpq-fe.h>

#include <memory>
#include <string>

namespace pos::test {

struct PgConnDeleter {
    void operator()(PGconn* c) const { PQfinish(c); }
};
using PgConn = std::unique_ptr<PGconn, PgConnDeleter>;

struct PgResultDeleter {
    void operator()(PGresult* r) const { PQclear(r); }
};
using PgResult = std::unique_ptr<PGresult, PgResultDeleter>;

// A database of its own for one test, made on the throwaway server that
// `make test` starts (PGHOST, PGPORT, PGUSER, PGPASSWORD) and dropped again
// when the object goes.
class TestDatabase {
public:
    enum class Layout {
        empty,
        // The store server's tables, the register's schema as its start-up
        // leaves it and the store server's extra columns: copied from a
        // template database that the first test of a run builds.
        store,
    };

    explicit TestDatabase(Layout layout = Layout::empty);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    const std::string& name() const { return name_; }
    // A libpq connection string for this database.
    std::string connectionString() const;
    PgConn connect() const;
    // Runs a statement without parameters and fails the test when it fails.
    void exec(const std::string& sql) const;

private:
    std::string name_;
    PgConn admin_;
};

// Connects or throws std::runtime_error with libpq's message.
PgConn connectOrThrow(const std::string& conninfo);

}  // namespace pos::test
