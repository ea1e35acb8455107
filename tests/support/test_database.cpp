#include "support/test_database.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <stdexcept>

#include "infrastructure/tablequery/postgres_access.h"
#include "platform/service_registry.h"
#include "startup/data_source_registration.h"
#include "support/store_sql.h"

namespace pos::test {

PgConn connectOrThrow(const std::string& conninfo) {
    PgConn conn(PQconnectdb(conninfo.c_str()));
    if (!conn || PQstatus(conn.get()) != CONNECTION_OK) {
        throw std::runtime_error(std::string("cannot reach the test database (run the tests with `make test`): ") +
                                 (conn ? PQerrorMessage(conn.get()) : "out of memory"));
    }
    // "does not exist, skipping" and the like are no news to a test.
    PQsetNoticeProcessor(
        conn.get(), [](void*, const char*) {}, nullptr);
    return conn;
}

namespace {

constexpr const char* kTemplatePrefix = "pos_store_template_";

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

bool exists(PGconn* admin, const std::string& database) {
    const char* values[] = {database.c_str()};
    PgResult r(
        PQexecParams(admin, "SELECT 1 FROM pg_database WHERE datname = $1", 1, nullptr, values, nullptr, nullptr, 0));
    return PQresultStatus(r.get()) == PGRES_TUPLES_OK && PQntuples(r.get()) == 1;
}

// The template's name follows what builds it: the data layer's library (the
// register's schema routine is in it) and the store server's SQL. A rebuilt
// library gets a template of its own on a server that outlives a run. Not the
// test program itself: the database and screen test programs of one build
// run at once and must agree, or one drops the template the other copies.
std::string templateName() {
    struct stat program {};
    if (::stat(POS_BINARY_DIR "/pos_app/libpos_data.a", &program) != 0) ::stat("/proc/self/exe", &program);
    const std::string identity = std::to_string(program.st_size) + ":" + std::to_string(program.st_mtim.tv_sec) + "." +
                                 std::to_string(program.st_mtim.tv_nsec) + ":" +
                                 storeSqlFile("store_server_tables.sql") + storeSqlFile("store_server_columns.sql");
    return kTemplatePrefix + std::to_string(std::hash<std::string>{}(identity) % 10'000'000'000ULL);
}

// The store's layout, built as a store's database gets it.
void buildStoreLayout(const std::string& database) {
    const std::string conninfo = "dbname=" + database;
    {
        auto conn = connectOrThrow(conninfo);
        run(conn.get(), storeSqlFile("store_server_tables.sql"));
    }
    {
        ServiceRegistry registry;
        registry.registerInstance(std::make_shared<PostgresAccess>(conninfo));
        DataSourceRegistration::schemaFor(registry).initializeLocalDataSource();
    }
    auto conn = connectOrThrow(conninfo);
    run(conn.get(), storeSqlFile("store_server_columns.sql"));
}

// Built once per program build: the first test process to get here builds
// it under a lock of the server while the others wait, then everyone copies it.
const std::string& storeTemplate(PGconn* admin) {
    static const std::string name = [admin] {
        std::string wanted = templateName();
        run(admin, "SELECT pg_advisory_lock(7402131)");
        try {
            if (!exists(admin, wanted)) {
                // Templates of earlier builds go; one in use stays until later.
                PgResult old(PQexec(admin, ("SELECT datname FROM pg_database WHERE datname LIKE '" +
                                            std::string(kTemplatePrefix) + "%'")
                                               .c_str()));
                for (int i = 0; i < PQntuples(old.get()); ++i) {
                    const std::string stale = PQgetvalue(old.get(), i, 0);
                    PgResult a(PQexec(admin, ("ALTER DATABASE " + stale + " IS_TEMPLATE false").c_str()));
                    PgResult b(PQexec(admin, ("DROP DATABASE IF EXISTS " + stale).c_str()));
                }
                // Built under a name of its own and renamed when whole, so a
                // build that died half way is never copied.
                const std::string building = "pos_building_" + std::to_string(getpid());
                run(admin, "DROP DATABASE IF EXISTS " + building);
                run(admin, "CREATE DATABASE " + building);
                buildStoreLayout(building);
                run(admin, "ALTER DATABASE " + building + " RENAME TO " + wanted);
                run(admin, "ALTER DATABASE " + wanted + " WITH IS_TEMPLATE true ALLOW_CONNECTIONS false");
            }
        } catch (...) {
            PgResult unlock(PQexec(admin, "SELECT pg_advisory_unlock(7402131)"));
            throw;
        }
        run(admin, "SELECT pg_advisory_unlock(7402131)");
        return wanted;
    }();
    return name;
}

}  // namespace

TestDatabase::TestDatabase(Layout layout) : name_(uniqueName()) {
    admin_ = connectOrThrow("dbname=postgres");
    if (layout == Layout::store) {
        run(admin_.get(), "CREATE DATABASE " + name_ + " TEMPLATE " + storeTemplate(admin_.get()));
    } else {
        run(admin_.get(), "CREATE DATABASE " + name_);
    }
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
