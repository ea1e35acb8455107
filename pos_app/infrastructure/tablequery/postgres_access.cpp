#include "infrastructure/tablequery/postgres_access.h"

#include <libpq-fe.h>

#include <openssl/x509.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <memory>

#include "infrastructure/tablequery/read_only_statement.h"
#include "platform/debug_log.h"

namespace pos {

namespace {

struct ResultDeleter {
    void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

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

void refuseNulInTextParameters(const PostgresAccess::ParameterTexts& values) {
    for (size_t i = 0; i < values.size(); ++i) {
        if (values[i] && values[i]->find('\0') != std::string::npos) {
            throw DatabaseError("parameter $" + std::to_string(i + 1) + " holds a NUL character, which a text cannot",
                                "22021");
        }
    }
}

namespace {

// Statements the server plans: worth preparing once and running again by name.
// Schema statements, transaction control and blocks run as they come.
bool plannable(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n(");
    if (first == std::string_view::npos) return false;
    const auto word = text.substr(first, 6);
    auto is = [&](std::string_view keyword) {
        if (word.size() < keyword.size()) return false;
        for (size_t i = 0; i < keyword.size(); ++i) {
            if ((word[i] | 0x20) != keyword[i]) return false;
        }
        return true;
    };
    return is("select") || is("insert") || is("update") || is("delete") || is("with");
}

}  // namespace

PostgresAccess::BoundValues::BoundValues(const std::vector<Json>& values) {
    texts_.reserve(values.size());
    pointers_.reserve(values.size());
    for (const auto& v : values) texts_.push_back(v.is_null() ? std::string() : parameterText(v));
    for (size_t i = 0; i < values.size(); ++i) pointers_.push_back(values[i].is_null() ? nullptr : texts_[i].c_str());
}

PostgresAccess::BoundValues::BoundValues(const ParameterTexts& values) {
    pointers_.reserve(values.size());
    for (const auto& v : values) pointers_.push_back(v ? v->c_str() : nullptr);
}

namespace {

// The file of the authorities the system trusts, as OpenSSL finds it.
std::string systemAuthorities() {
    const char* set = std::getenv(X509_get_default_cert_file_env());
    return set && *set ? set : X509_get_default_cert_file();
}

// Settings every connection gets unless its connection string says otherwise.
void addLimits(const PostgresLimits& limits, std::vector<std::string>& keys, std::vector<std::string>& values) {
    const auto seconds = [](std::chrono::seconds s) { return std::to_string(s.count()); };
    // The client reads it as an int of milliseconds: the keepalives' largest
    // settings add up to more than that.
    const auto unanswered = std::min<std::chrono::milliseconds::rep>(
        std::chrono::duration_cast<std::chrono::milliseconds>(limits.keepaliveIdle +
                                                              limits.keepaliveInterval * limits.keepaliveCount)
            .count(),
        std::numeric_limits<int>::max());
    const std::pair<const char*, std::string> settings[] = {
        {"connect_timeout", seconds(limits.connectTimeout)},
        {"keepalives", "1"},
        {"keepalives_idle", seconds(limits.keepaliveIdle)},
        {"keepalives_interval", seconds(limits.keepaliveInterval)},
        {"keepalives_count", std::to_string(limits.keepaliveCount)},
        // Data the server never acknowledges ends the connection as well.
        {"tcp_user_timeout", std::to_string(unanswered)},
        {"client_encoding", "UTF8"},
        // No Kerberos is ever set up for the register: offering GSS encryption
        // only starts the Kerberos library and costs a round trip per connect.
        {"gssencmode", "disable"},
    };
    for (const auto& [key, value] : settings) {
        keys.emplace_back(key);
        values.push_back(value);
    }
}

}  // namespace

PostgresAccess::PostgresAccess(std::string conninfo, PostgresLimits limits) : limits_(limits) {
    addLimits(limits_, connect_.keys, connect_.values);
    // Expanded last, so the string's own settings win.
    connect_.keys.emplace_back("dbname");
    connect_.values.push_back(std::move(conninfo));
    connect_.expandDatabase = true;
    open();
}

PostgresAccess::PostgresAccess(const PostgresSettings& settings) : limits_(settings.limits) {
    connect_.keys = {"host", "port", "dbname", "user", "password", "sslmode"};
    connect_.values = {settings.host, settings.port,     settings.database,
                       settings.user, settings.password, settings.requireTls ? "verify-full" : "disable"};
    if (settings.requireTls) {
        // Named always: libpq would otherwise look in the account's ~/.postgresql.
        connect_.keys.emplace_back("sslrootcert");
        connect_.values.push_back(settings.caFile.empty() ? systemAuthorities() : settings.caFile);
    }
    addLimits(limits_, connect_.keys, connect_.values);
    open();
}

PostgresAccess::~PostgresAccess() { dropConnection(); }

void PostgresAccess::open() {
    endedByServer_ = false;
    std::vector<const char*> keys, values;
    for (size_t i = 0; i < connect_.keys.size(); ++i) {
        keys.push_back(connect_.keys[i].c_str());
        values.push_back(connect_.values[i].c_str());
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    conn_ = PQconnectdbParams(keys.data(), values.data(), connect_.expandDatabase ? 1 : 0);
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
        std::string message = conn_ ? PQerrorMessage(conn_) : "out of memory";
        while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
        dropConnection();
        throw DatabaseConnectError("cannot connect to the database: " + message);
    }
    // Server notices ("already exists, skipping") go to the debug log, not to
    // standard error. A FATAL one came while no statement ran: the server is
    // ending the session (a restart, a fail-over, an idle time-out).
    PQsetNoticeReceiver(
        conn_,
        [](void* self, const PGresult* notice) {
            debugLog()->debug("notice: {}", PQresultErrorMessage(notice));
            const char* severity = PQresultErrorField(notice, PG_DIAG_SEVERITY_NONLOCALIZED);
            if (severity && (std::string_view(severity) == "FATAL" || std::string_view(severity) == "PANIC")) {
                static_cast<PostgresAccess*>(self)->endedByServer_ = true;
            }
        },
        this);
    // Every wait below is bounded by poll(), never by a blocking read.
    PQsetnonblocking(conn_, 1);
    try {
        // The conversions above read ISO dates; the server ends a statement
        // that outlives the limit. Every statement of a register reads a few
        // rows by index, where waiting for parallel workers to start costs
        // more than they save (a closing over a year of history: 1 ms of
        // work behind a 35 ms wait).
        for (const std::string& setting :
             {std::string("SET DateStyle TO ISO"),
              "SET statement_timeout TO " + std::to_string(limits_.statementTimeout.count()),
              std::string("SET max_parallel_workers_per_gather TO 0")}) {
            // Never with a unit's pending BEGIN: these outlive every unit.
            Result result(outcome(
                PQsendQueryParams(conn_, setting.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0) == 1, deadline()));
            if (!result || PQresultStatus(result.get()) != PGRES_COMMAND_OK) {
                throw DatabaseError(conn_ ? PQerrorMessage(conn_) : "the connection was lost");
            }
        }
    } catch (const DatabaseError& e) {
        dropConnection();
        throw DatabaseConnectError(std::string("cannot prepare the database session: ") + e.what());
    }
}

void PostgresAccess::dropConnection() {
    if (conn_) PQfinish(conn_);
    conn_ = nullptr;
    // What was prepared lived in the session that ended.
    preparedIndex_.clear();
    preparedOrder_.clear();
}

void PostgresAccess::ensureOpen() {
    if (!nothingSent()) {
        if (conn_ && PQstatus(conn_) == CONNECTION_OK) return;
        // Reopening inside a unit would run its later statements outside it.
        dropConnection();
        throw DatabaseConnectionLostError("the database connection was lost during a unit of work");
    }
    sent_ = false;
    if (conn_ && PQstatus(conn_) == CONNECTION_OK && !endedWhileIdle()) return;
    if (conn_) debugLog()->warn("the database ended the connection while it was idle; opening a new one");
    dropConnection();
    open();
}

bool PostgresAccess::endedWhileIdle() {
    const int socket = PQsocket(conn_);
    if (socket < 0) return true;
    // What the server sent unasked: its goodbye, then the end of the stream.
    for (int reads = 0; reads < 8; ++reads) {
        pollfd watched{socket, POLLIN, 0};
        const int ready = poll(&watched, 1, 0);
        if (ready == 0) break;  // nothing waits: the usual case
        if (ready < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (!PQconsumeInput(conn_)) return true;
    }
    return endedByServer_ || PQstatus(conn_) != CONNECTION_OK;
}

bool PostgresAccess::sendAgain(const std::string& text) {
    if (conn_ && PQstatus(conn_) == CONNECTION_OK) return false;  // the server answered: no lost session
    // Nothing of it went out: it, or its unit, starts again on a new session.
    if (!sent_) {
        if (inTransaction_) beginPending_ = true;
        return true;
    }
    return !inTransaction_ && readOnlyStatement(text);
}

bool PostgresAccess::awaitSocket(short events, std::chrono::steady_clock::time_point deadline) {
    const int socket = PQsocket(conn_);
    if (socket < 0) return true;  // libpq reports the broken connection itself
    for (;;) {
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) return false;
        pollfd watched{socket, events, 0};
        const int ready = poll(&watched, 1, static_cast<int>(std::min<int64_t>(left, 60'000)));
        if (ready > 0) return true;
        if (ready < 0 && errno != EINTR) return true;
    }
}

void PostgresAccess::giveUp() {
    dropConnection();
    const auto waited = limits_.statementTimeout + limits_.answerGrace;
    throw DatabaseTimeoutError("the database did not answer within " + std::to_string(waited.count()) +
                               " ms; the connection was closed");
}

void PostgresAccess::awaitFlushed(std::chrono::steady_clock::time_point deadline) {
    ++roundTrips_;
    for (;;) {
        const int pending = PQflush(conn_);
        if (pending <= 0) return;  // sent, or failed: the result tells which
        if (!awaitSocket(POLLOUT | POLLIN, deadline)) giveUp();
        PQconsumeInput(conn_);
    }
}

pg_result* PostgresAccess::awaitResult(std::chrono::steady_clock::time_point deadline) {
    while (PQisBusy(conn_)) {
        if (!awaitSocket(POLLIN, deadline)) giveUp();
        if (!PQconsumeInput(conn_)) break;  // the connection failed; PQgetResult reports it
    }
    return PQgetResult(conn_);
}

pg_result* PostgresAccess::outcome(bool sent, std::chrono::steady_clock::time_point deadline) {
    if (!sent) return nullptr;  // the connection failed; its error message says why
    awaitFlushed(deadline);
    return statementAnswer(deadline);
}

pg_result* PostgresAccess::statementAnswer(std::chrono::steady_clock::time_point deadline) {
    // Its first error, else its first result.
    Result kept;
    while (pg_result* next = awaitResult(deadline)) {
        Result result(next);
        const bool failed = PQresultStatus(next) == PGRES_FATAL_ERROR;
        if (!kept || (failed && PQresultStatus(kept.get()) != PGRES_FATAL_ERROR)) kept = std::move(result);
    }
    return kept.release();
}

void PostgresAccess::drainToSync(std::chrono::steady_clock::time_point deadline) {
    for (int empty = 0; empty < 4 && PQstatus(conn_) == CONNECTION_OK;) {
        pg_result* next = awaitResult(deadline);
        if (!next) {
            ++empty;
            continue;
        }
        const bool synced = PQresultStatus(next) == PGRES_PIPELINE_SYNC;
        PQclear(next);
        if (synced) break;
    }
}

bool PostgresAccess::sendPendingBegin() {
    if (!beginPending_) return true;
    beginPending_ = false;
    if (PQenterPipelineMode(conn_) != 1) return false;
    pipelined_ = true;
    debugLog()->debug("query: BEGIN");
    if (PQsendQueryParams(conn_, "BEGIN", 0, nullptr, nullptr, nullptr, nullptr, 0) != 1) return false;
    sent_ = true;
    return true;
}

pg_result* PostgresAccess::pipelineOutcome(bool sent, std::chrono::steady_clock::time_point deadline) {
    pipelined_ = false;
    if (!sent || PQpipelineSync(conn_) != 1) {
        PQexitPipelineMode(conn_);
        return nullptr;  // the connection failed; its error message says why
    }
    awaitFlushed(deadline);
    // The BEGIN's answer, then the statement's, each ended by a null; then the sync.
    Result kept;
    for (int part = 0; part < 2; ++part) {
        Result first(statementAnswer(deadline));
        if (!first) break;  // the connection failed
        const bool failed = PQresultStatus(first.get()) == PGRES_FATAL_ERROR;
        if (part == 0 && !failed) continue;
        kept = std::move(first);
        break;
    }
    // The rest up to the sync: a statement the BEGIN's failure stopped.
    drainToSync(deadline);
    PQexitPipelineMode(conn_);
    return kept.release();
}

std::chrono::steady_clock::time_point PostgresAccess::deadline() const {
    return std::chrono::steady_clock::now() + limits_.statementTimeout + limits_.answerGrace;
}

pg_result* PostgresAccess::exchange(const std::string& text, const BoundValues& bound) {
    const auto until = deadline();
    const bool sent = sendPendingBegin() && PQsendQueryParams(conn_, text.c_str(), bound.count(), nullptr,
                                                              bound.pointers(), nullptr, nullptr, 0) == 1;
    sent_ = sent_ || sent;
    return pipelined_ ? pipelineOutcome(sent, until) : outcome(sent, until);
}

namespace {

bool answered(const PGresult* answer) {
    const auto status = answer ? PQresultStatus(answer) : PGRES_FATAL_ERROR;
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

// The server can no longer use what it prepared under that name.
bool stale(const PGresult* answer) {
    const char* state = answer ? PQresultErrorField(answer, PG_DIAG_SQLSTATE) : nullptr;
    return state && (std::string_view(state) == "0A000" || std::string_view(state) == "26000");
}

}  // namespace

pg_result* PostgresAccess::exchangeBatch(const std::string* text, const BoundValues* values, PreparedStatement*& used) {
    used = nullptr;
    std::vector<Queued> batch = std::move(queued_);
    queued_.clear();
    // Lost while preparing, with nothing sent yet: the caller may send all of it on a new session.
    const auto lostUnsent = [&] { return conn_ && PQstatus(conn_) == CONNECTION_BAD && !sent_; };
    const auto giveBack = [&]() -> pg_result* {
        queued_ = std::move(batch);
        return nullptr;
    };
    // Prepared before anything is sent: a statement the server refuses fails
    // the unit before any of it runs.
    std::vector<PreparedStatement*> prepared(batch.size() + 1, nullptr);
    for (size_t i = 0; i < batch.size(); ++i) {
        if (!plannable(batch[i].text)) continue;
        if (pg_result* refused = prepare(batch[i].text, prepared[i])) {
            Result answer(refused);
            if (lostUnsent()) return giveBack();
            failQueued(batch[i], answer.get());
        }
        if (!conn_) failQueued(batch[i], nullptr);
    }
    if (text && plannable(*text)) {
        if (pg_result* refused = prepare(*text, prepared.back())) {
            if (!lostUnsent()) return refused;
            PQclear(refused);
            return giveBack();
        }
        if (!conn_) return nullptr;
    }
    if (lostUnsent()) return giveBack();

    const auto until = deadline();
    const bool withBegin = beginPending_;
    beginPending_ = false;
    bool sent = PQenterPipelineMode(conn_) == 1;
    if (sent && withBegin) {
        debugLog()->debug("query: BEGIN");
        sent = PQsendQueryParams(conn_, "BEGIN", 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
        sent_ = sent_ || sent;
    }
    const auto send = [&](const std::string& statement, const BoundValues& bound, const PreparedStatement* p) {
        const int handed =
            p ? PQsendQueryPrepared(conn_, p->name.c_str(), bound.count(), bound.pointers(), nullptr, nullptr, 0)
              : PQsendQueryParams(conn_, statement.c_str(), bound.count(), nullptr, bound.pointers(), nullptr, nullptr,
                                  0);
        sent_ = sent_ || handed == 1;
        return handed;
    };
    for (size_t i = 0; sent && i < batch.size(); ++i) {
        sent = send(batch[i].text, BoundValues(batch[i].values), prepared[i]) == 1;
    }
    if (sent && text) sent = send(*text, *values, prepared.back()) == 1;
    if (sent) sent = PQpipelineSync(conn_) == 1;
    if (sent) awaitFlushed(until);

    // The answers in the order sent, each ended by a null; then the sync.
    const size_t expected = (withBegin ? 1 : 0) + batch.size() + (text ? 1 : 0);
    std::vector<Result> answers;
    while (sent && answers.size() < expected) {
        Result first(statementAnswer(until));
        if (!first) break;  // the connection failed
        answers.push_back(std::move(first));
    }
    if (sent) drainToSync(until);
    if (conn_) PQexitPipelineMode(conn_);

    // The first statement without an answer fails the batch; a failed BEGIN
    // counts as its first statement's failure.
    size_t answer = 0;
    if (withBegin) {
        if (answers.empty() || !answered(answers[0].get())) {
            if (!batch.empty()) failQueued(batch.front(), answers.empty() ? nullptr : answers[0].get());
            return answers.empty() ? nullptr : answers[0].release();
        }
        answer = 1;
    }
    for (size_t i = 0; i < batch.size(); ++i, ++answer) {
        const pg_result* got = answer < answers.size() ? answers[answer].get() : nullptr;
        if (answered(got)) {
            if (batch[i].read) batch[i].read(ResultRows(got));
            continue;
        }
        if (stale(got)) forget(batch[i].text);
        failQueued(batch[i], got);
    }
    if (!text || answer >= answers.size()) return nullptr;
    if (stale(answers[answer].get())) {
        forget(*text);
    } else if (conn_) {
        used = prepared.back();
    }
    return answers[answer].release();
}

void PostgresAccess::failQueued(const Queued& statement, const pg_result* answer) {
    std::exception_ptr failure;
    try {
        fail(statement.text, answer ? PQresultErrorField(answer, PG_DIAG_MESSAGE_PRIMARY) : nullptr,
             answer ? PQresultErrorField(answer, PG_DIAG_SQLSTATE) : nullptr);
    } catch (...) {
        failure = std::current_exception();
    }
    if (statement.failed) statement.failed(failure);
    std::rethrow_exception(failure);
}

void PostgresAccess::failUnsent() {
    const Queued first = std::move(queued_.front());
    queued_.clear();
    failQueued(first, nullptr);
}

pg_result* PostgresAccess::exchangePrepared(const std::string& text, const BoundValues& bound,
                                            PreparedStatement*& used) {
    for (int attempt = 0;; ++attempt) {
        used = nullptr;
        PreparedStatement* prepared = nullptr;
        if (pg_result* refused = prepare(text, prepared)) return refused;
        if (!prepared) return nullptr;
        const auto until = deadline();
        const bool sent = sendPendingBegin() && PQsendQueryPrepared(conn_, prepared->name.c_str(), bound.count(),
                                                                    bound.pointers(), nullptr, nullptr, 0) == 1;
        sent_ = sent_ || sent;
        Result result(pipelined_ ? pipelineOutcome(sent, until) : outcome(sent, until));
        // The server dropped or can no longer use what it prepared (a table's
        // columns changed under a "*"): prepare it again. Inside a unit the
        // failure has already spoilt it, so only a statement on its own is retried.
        const char* state = result ? PQresultErrorField(result.get(), PG_DIAG_SQLSTATE) : nullptr;
        const bool stale = state && (std::string_view(state) == "0A000" || std::string_view(state) == "26000");
        if (!stale || !conn_) {
            if (conn_) used = prepared;
            return result.release();
        }
        debugLog()->debug("prepared again ({}): {}", state, text);
        forget(text);
        if (inTransaction_ || attempt > 0) return result.release();
    }
}

pg_result* PostgresAccess::prepare(const std::string& text, PreparedStatement*& prepared) {
    prepared = nullptr;
    if (const auto found = preparedIndex_.find(text); found != preparedIndex_.end()) {
        preparedOrder_.splice(preparedOrder_.begin(), preparedOrder_, found->second);  // now the most recent
        prepared = &*found->second;
        return nullptr;
    }
    evictPrepared();
    if (!conn_) return nullptr;
    std::string generated = "pos_" + std::to_string(++preparedCount_);
    const auto until = deadline();
    Result result(outcome(PQsendPrepare(conn_, generated.c_str(), text.c_str(), 0, nullptr) == 1, until));
    if (!result || PQresultStatus(result.get()) != PGRES_COMMAND_OK) return result.release();
    preparedOrder_.push_front(PreparedStatement{text, std::move(generated), nullptr});
    preparedIndex_.emplace(preparedOrder_.front().text, preparedOrder_.begin());
    prepared = &preparedOrder_.front();
    return nullptr;
}

void PostgresAccess::forget(const std::string& text) {
    const auto found = preparedIndex_.find(text);
    if (found == preparedIndex_.end()) return;
    const auto entry = found->second;
    preparedIndex_.erase(found);
    preparedOrder_.erase(entry);
}

void PostgresAccess::evictPrepared() {
    // Only between units: a failing DEALLOCATE inside one would spoil it.
    while (preparedOrder_.size() >= std::max<size_t>(limits_.preparedStatements, 1) && !inTransaction_ &&
           PQtransactionStatus(conn_) == PQTRANS_IDLE) {
        const std::string name = preparedOrder_.back().name;
        preparedIndex_.erase(preparedOrder_.back().text);
        preparedOrder_.pop_back();
        // The name is the program's own, never outside text. It changes
        // nothing a statement sent again could store twice.
        const bool sent = sent_;
        Result result(exchange("DEALLOCATE " + name, BoundValues()));
        sent_ = sent;
        if (!conn_) return;
        if (!result || PQresultStatus(result.get()) != PGRES_COMMAND_OK) {
            debugLog()->warn("a prepared statement could not be dropped: {}", conn_ ? PQerrorMessage(conn_) : "");
        }
    }
}

void PostgresAccess::fail(const std::string& text, const char* serverMessage, const char* sqlState) {
    std::string message = serverMessage && *serverMessage ? serverMessage : (conn_ ? PQerrorMessage(conn_) : "");
    const std::string state = sqlState ? sqlState : "";
    // A data exception quotes the value that did not fit; keep its place, not the value.
    if (state.substr(0, 2) == "22") {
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
    if (!conn_ || PQstatus(conn_) == CONNECTION_BAD) {
        dropConnection();
        throw DatabaseConnectionLostError("the database connection was lost: " + message, state);
    }
    // The statement text names the failing statement; it holds no values.
    if (state == "57014") throw DatabaseTimeoutError(message + " (statement: " + text + ")", state);
    throw DatabaseError(message + " (statement: " + text + ")", state);
}

void PostgresAccess::run(const std::string& text, const BoundValues& values, const RowsReader& read) {
    std::lock_guard lock(mutex_);
    Result result;
    PreparedStatement* prepared = nullptr;
    auto status = PGRES_FATAL_ERROR;
    for (int attempt = 0;; ++attempt) {
        ensureOpen();
        prepared = nullptr;
        result.reset(!queued_.empty()  ? exchangeBatch(&text, &values, prepared)
                     : plannable(text) ? exchangePrepared(text, values, prepared)
                                       : exchange(text, values));
        status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
        if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK) break;
        if (attempt == 0 && sendAgain(text)) {
            debugLog()->warn("the database connection was lost; sent again on a new one: {}", text);
            dropConnection();
            continue;
        }
        if (!queued_.empty()) failUnsent();
        // Only the primary message: the detail and context lines can quote the
        // bound values (a duplicate key, a parameter that did not read).
        fail(text, result ? PQresultErrorField(result.get(), PG_DIAG_MESSAGE_PRIMARY) : nullptr,
             result ? PQresultErrorField(result.get(), PG_DIAG_SQLSTATE) : nullptr);
    }
    if (!read) return;
    if (!prepared || status != PGRES_TUPLES_OK) return read(ResultRows(result.get()));
    // Worked out once per statement; a statement whose columns changed was prepared anew.
    if (!prepared->columns || !prepared->columns->describes(result.get())) {
        prepared->columns = std::make_unique<ResultColumns>(result.get());
    }
    read(ResultRows(result.get(), prepared->columns.get()));
}

void PostgresAccess::visit(std::string text, const std::vector<Json>& substitutionValues, const RowsReader& read,
                           const std::vector<std::string>& returningFields) {
    if (!returningFields.empty()) {
        text += " RETURNING ";
        for (size_t i = 0; i < returningFields.size(); ++i) text += (i ? ", " : "") + returningFields[i];
    }
    debugLog()->debug("query: {}", text);
    refuseNulInTextParameters(substitutionValues);
    run(text, BoundValues(substitutionValues), read);
}

void PostgresAccess::visitTexts(const std::string& text, const ParameterTexts& values, const RowsReader& read) {
    debugLog()->debug("query: {}", text);
    refuseNulInTextParameters(values);
    run(text, BoundValues(values), read);
}

std::vector<Json> PostgresAccess::query(std::string text, const std::vector<std::string>& returningFields,
                                        const std::vector<Json>& substitutionValues) {
    std::vector<Json> rows;
    visit(
        std::move(text), substitutionValues,
        [&](const ResultRows& result) {
            rows.reserve(static_cast<size_t>(result.size()));
            for (int r = 0; r < result.size(); ++r) rows.push_back(result.map(r));
        },
        returningFields);
    return rows;
}

void PostgresAccess::sendLater(std::string text, ParameterTexts values, Failed failed) {
    sendLater(std::move(text), std::move(values), std::move(failed), {});
}

void PostgresAccess::sendLater(std::string text, ParameterTexts values, Failed failed, RowsReader read) {
    debugLog()->debug("query: {}", text);
    std::lock_guard lock(mutex_);
    try {
        refuseNulInTextParameters(values);
        if (!inTransaction_) return run(text, BoundValues(values), read);
    } catch (...) {
        if (failed) failed(std::current_exception());
        throw;
    }
    queued_.push_back(Queued{std::move(text), std::move(values), std::move(failed), std::move(read)});
}

void PostgresAccess::execute(const std::string& text) { run(text, BoundValues(), {}); }

void PostgresAccess::control(const char* text) {
    debugLog()->debug("query: {}", text);
    // Only on the unit's own session: on a new one it would end nothing.
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK) fail(text, nullptr, nullptr);
    Result result(exchange(text, BoundValues()));
    const auto status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        fail(text, result ? PQresultErrorField(result.get(), PG_DIAG_MESSAGE_PRIMARY) : nullptr,
             result ? PQresultErrorField(result.get(), PG_DIAG_SQLSTATE) : nullptr);
    }
}

void PostgresAccess::begin() {
    ensureOpen();
    // Sent with the unit's first statement.
    beginPending_ = true;
    inTransaction_ = true;
}

void PostgresAccess::finish() {
    // On their own before the COMMIT, so a lost answer of theirs never
    // leaves the unit's fate open.
    for (int attempt = 0; !queued_.empty(); ++attempt) {
        ensureOpen();
        PreparedStatement* none = nullptr;
        const Result flushed(exchangeBatch(nullptr, nullptr, none));
        // Given back: the session was lost before anything of the unit went out.
        if (queued_.empty()) break;
        if (attempt > 0 || !sendAgain({})) failUnsent();
        debugLog()->warn("the database connection was lost before the unit's first statement; it runs on a new one");
        dropConnection();
    }
    if (beginPending_) {
        // Nothing was sent: nothing to commit.
        beginPending_ = false;
        inTransaction_ = false;
        return;
    }
    if (!conn_) throw DatabaseConnectionLostError("the database connection was lost during a unit of work");
    // A statement that failed inside the work leaves the transaction aborted even
    // when the work went on; COMMIT would then quietly roll back.
    if (PQtransactionStatus(conn_) == PQTRANS_INERROR) {
        throw DatabaseError("a statement of the transaction failed; nothing of it was stored");
    }
    inTransaction_ = false;
    try {
        control("COMMIT");
    } catch (const DatabaseError& e) {
        // A server that answered refused the COMMIT: nothing was stored.
        if (conn_) throw;
        throw DatabaseOutcomeUnknownError(
            std::string("the database connection was lost while a unit of work was committed; "
                        "whether it was stored is unknown: ") +
            e.what());
    }
}

void PostgresAccess::abandon() {
    queued_.clear();              // never sent
    if (!inTransaction_) return;  // COMMIT itself failed: the server has already ended the transaction
    inTransaction_ = false;
    if (beginPending_) {
        beginPending_ = false;  // nothing was sent
        return;
    }
    // A lost session was rolled back by the server when it ended.
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
        dropConnection();
        return;
    }
    try {
        control("ROLLBACK");
    } catch (const std::exception& e) {
        debugLog()->error("rollback failed: {}", e.what());
    }
}

}  // namespace pos
