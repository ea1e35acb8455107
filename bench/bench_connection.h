#pragma once

// A libpq connection for benchmarks that drive the bare statements
// themselves: set-up scripts and prepared statements, over the helpers of
// bench_database.h.
#include <libpq-fe.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "bench_database.h"

namespace pos::bench {

class Connection {
public:
    explicit Connection(const std::string& conninfo) : conn_(connect(conninfo)) {}

    void script(const std::string& sql) { run(conn_.get(), sql); }
    // The server process that answers this connection.
    int serverPid() const { return PQbackendPID(conn_.get()); }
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

    // A statement planned with its values at each run, as the program runs
    // one marked so; its rows, nothing converted.
    PgResult executeUnprepared(const std::string& text, const std::vector<std::string>& values) {
        std::vector<const char*> pointers;
        for (const auto& v : values) pointers.push_back(v.c_str());
        PgResult r(PQexecParams(conn_.get(), text.c_str(), static_cast<int>(pointers.size()), nullptr, pointers.data(),
                                nullptr, nullptr, 0));
        check(r);
        return r;
    }

    // Values already in their text form; none is NULL.
    PgResult executeTexts(const char* name, const std::vector<std::optional<std::string>>& values) {
        std::vector<const char*> pointers;
        pointers.reserve(values.size());
        for (const auto& v : values) pointers.push_back(v ? v->c_str() : nullptr);
        PgResult r(
            PQexecPrepared(conn_.get(), name, static_cast<int>(pointers.size()), pointers.data(), nullptr, nullptr, 0));
        check(r);
        return r;
    }

    // Prepared statements and their values (none is NULL), sent in one
    // libpq pipeline: one round trip for all. Their results, in order.
    using Step = std::pair<const char*, std::vector<std::optional<std::string>>>;
    std::vector<PgResult> pipeline(const std::vector<Step>& steps) {
        PGconn* c = conn_.get();
        if (PQenterPipelineMode(c) != 1) throw std::runtime_error(PQerrorMessage(c));
        for (const auto& [name, values] : steps) {
            std::vector<const char*> pointers;
            pointers.reserve(values.size());
            for (const auto& v : values) pointers.push_back(v ? v->c_str() : nullptr);
            if (PQsendQueryPrepared(c, name, static_cast<int>(pointers.size()), pointers.data(), nullptr, nullptr, 0) !=
                1) {
                throw std::runtime_error(PQerrorMessage(c));
            }
        }
        PQpipelineSync(c);
        std::vector<PgResult> results;
        for (size_t i = 0; i < steps.size(); ++i) {
            PgResult r(PQgetResult(c));
            check(r);
            while (PGresult* end = PQgetResult(c)) PQclear(end);
            results.push_back(std::move(r));
        }
        PgResult sync(PQgetResult(c));
        PQexitPipelineMode(c);
        return results;
    }

private:
    void check(const PgResult& r) {
        const auto status = PQresultStatus(r.get());
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            throw std::runtime_error(PQerrorMessage(conn_.get()));
    }
    PgConn conn_;
};

}  // namespace pos::bench
