#include "support/test_database.h"

#include <atomic>
#include <cstdlib>
#include <random>
#include <stdexcept>

#include <gtest/gtest.h>
#include <unistd.h>

namespace pos::test {

PgConn connectOrThrow(const std::string& conninfo) {
    PgConn conn(PQconnectdb(conninfo.c_str()));
    if (!conn || PQstatus(conn.get()) != CONNECTION_OK) {
        throw std::runtime_error(std::string("cannot reach the test database (run the tests with `make test`): ") +
                                 (conn ? PQerrorMessage(conn.get()) : "out of memory"));
    }
    return conn;
}

namespace {

std::string uniqueName() {
    static std::atomic<int> counter{0};
    std::random_device rd;
    return "t_" + std::to_string(getpid()) + "_" + std::to_string(counter++) + "_" + std::to_string(rd() % 100000);
}

void run(PGconn* conn, const std::string& sql) {
    PgResult r(PQexec(conn, sql.c_str()));
    const auto status = PQresultStatus(r.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        throw std::runtime_error(sql + ": " + PQerrorMessage(conn));
    }
}

}  // namespace

TestDatabase::TestDatabase() : name_(uniqueName()) {
    admin_ = connectOrThrow("dbname=postgres");
    run(admin_.get(), "CREATE DATABASE " + name_);
}

TestDatabase::~TestDatabase() {
    if (admin_) {
        PgResult r(PQexec(admin_.get(), ("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)").c_str()));
    }
}

std::string TestDatabase::connectionString() const { return "dbname=" + name_; }

PgConn TestDatabase::connect() const { return connectOrThrow(connectionString()); }

void TestDatabase::exec(const std::string& sql) const {
    auto conn = connect();
    run(conn.get(), sql);
}

}  // namespace pos::test
