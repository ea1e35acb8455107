#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "domain/core/database_error.h"
#include "domain/core/json.h"
#include "infrastructure/tablequery/result_rows.h"
#include "infrastructure/tablequery/statement.h"

struct pg_conn;
struct pg_result;

namespace pos {

// How long the register waits on its database. A server that stops
// answering costs at most one of these limits, never a hang.
struct PostgresLimits {
    // Opening the connection, the server's first answers included.
    std::chrono::seconds connectTimeout{10};
    // The server cancels a statement that runs longer.
    std::chrono::milliseconds statementTimeout{30'000};
    // Beyond the statement limit, how long the register waits for a server
    // that has gone silent before it gives the connection up.
    std::chrono::milliseconds answerGrace{5'000};
    // TCP keepalives on the connection, so a peer that vanished is noticed
    // even while no statement runs.
    std::chrono::seconds keepaliveIdle{10};
    std::chrono::seconds keepaliveInterval{5};
    int keepaliveCount = 3;
    // Statements kept prepared on the connection; beyond it the least
    // recently used is dropped.
    std::size_t preparedStatements = 256;
};

// Where the register's database is. Each value travels to the client on its
// own, so a password with blanks or quotes cannot change the other settings.
struct PostgresSettings {
    std::string host;
    std::string port;
    std::string database;
    std::string user;
    std::string password;
    // TLS required: the connection fails rather than going on in the clear,
    // and the server's certificate must be signed by the authority in
    // `caFile` (else one the system trusts) and name `host`. Without it the
    // connection is in the clear.
    bool requireTls = false;
    std::string caFile;
    PostgresLimits limits;
};

// The process's one PostgreSQL connection. Statements run one at a time, every
// value bound as a parameter of unfixed type so the server converts it as it
// would a quoted literal. Rows come back as ordered maps keyed by column name.
//
// A statement that reads or writes rows is prepared on its first use and run
// by name after that, so the server plans it once per connection. One that
// begins with kPlannedWithItsValues (a comment) is not prepared: the server
// plans it with its values at each run.
//
// A session the server ended while the register was idle (a restart, a
// fail-over, an idle time-out: its goodbye waits in the socket) is found and
// replaced before the next statement outside a unit, and before a unit's first
// statement: the caller never meets it. A session lost under a statement is
// replaced too, and the statement is sent once more on the new one only where
// that cannot store anything twice: a read (readOnlyStatement) outside a unit,
// or a statement or a unit of which nothing had gone out yet (its preparation
// was all that was sent). Anything else fails with DatabaseConnectionLostError,
// as it may have been stored; inside a unit whose BEGIN went out, every later
// statement fails and the unit fails whole.
class PostgresAccess {
public:
    // For a substring search, whose best plan depends on how many rows hold
    // the term: an index of the order for a common term, the trigram index
    // for a rare one. A plan kept for every term would walk the whole table
    // for a rare one.
    static constexpr const char* kPlannedWithItsValues = "/* planned with its values */ ";

    // Opens the connection; DatabaseConnectError when it cannot. The
    // connection string's own settings win over the limits' defaults.
    explicit PostgresAccess(std::string conninfo, PostgresLimits limits = {});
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

    // As query, but hands the result to `read` as it stands, for a reader
    // that takes its values straight from the cells.
    using RowsReader = std::function<void(const ResultRows&)>;
    void visit(std::string text, const std::vector<Json>& substitutionValues, const RowsReader& read,
               const std::vector<std::string>& returningFields = {});
    void visit(const Statement& statement, const RowsReader& read,
               const std::vector<std::string>& returningFields = {}) {
        visit(statement.text, statement.params, read, returningFields);
    }

    // Values already in the text form the server reads them in; none is NULL.
    using ParameterTexts = std::vector<std::optional<std::string>>;
    // As visit, for a caller that wrote its values' texts itself.
    void visitTexts(const std::string& text, const ParameterTexts& values, const RowsReader& read);

    // Turns a statement's failure (given) into the error its caller reports; throws.
    using Failed = std::function<void(std::exception_ptr)>;
    // For a statement whose answer nobody reads. Inside a unit it goes out
    // with the unit's next statement, in one libpq pipeline, or before the
    // COMMIT: one round trip for all of them. Its failure then fails that
    // later call (or the unit's end) with the error `failed` throws, and the
    // unit rolls back whole. Outside a unit it runs at once.
    void sendLater(std::string text, ParameterTexts values, Failed failed);
    // As sendLater, and `read` is handed the statement's rows once they come.
    void sendLater(std::string text, ParameterTexts values, Failed failed, RowsReader read);

    // Runs a schema statement without writing it to the log.
    void execute(const std::string& text);

    // Runs `work` between BEGIN and COMMIT; any failure rolls every statement
    // of it back and passes on. A connection lost while the COMMIT awaits its
    // answer is DatabaseOutcomeUnknownError: the unit may be stored. A call
    // inside a running transaction joins it.
    // Other threads' statements wait until the transaction has ended.
    template <typename Work>
    auto transaction(Work&& work) -> std::invoke_result_t<Work> {
        std::lock_guard lock(mutex_);
        if (inTransaction_) return work();
        begin();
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

    const PostgresLimits& limits() const { return limits_; }

    // How many times this connection has sent the server something and
    // waited for its answer (a pipeline counts once), since it was made.
    uint64_t roundTrips() const {
        std::lock_guard lock(mutex_);
        return roundTrips_;
    }

private:
    struct Connect {
        std::vector<std::string> keys;
        std::vector<std::string> values;
        bool expandDatabase = false;
    };

    // The values of one statement as the client sends them: text, or none for NULL.
    class BoundValues {
    public:
        BoundValues() = default;
        explicit BoundValues(const std::vector<Json>& values);
        // Points into `values`, which outlive it.
        explicit BoundValues(const ParameterTexts& values);
        int count() const { return static_cast<int>(pointers_.size()); }
        const char* const* pointers() const { return pointers_.data(); }

    private:
        std::vector<std::string> texts_;
        std::vector<const char*> pointers_;
    };

    // A statement waiting for the next one of its unit.
    struct Queued {
        std::string text;
        ParameterTexts values;
        Failed failed;
        RowsReader read;
    };

    struct PreparedStatement {
        std::string text;
        std::string name;
        // Its result's columns, once a result has come.
        std::unique_ptr<ResultColumns> columns;
    };

    void open();
    // Before a statement: a lost session fails a unit whose BEGIN went out;
    // otherwise a session lost or ended by the server is replaced.
    void ensureOpen();
    // Nothing of the current unit (or, outside one, of the statement) has gone out yet.
    bool nothingSent() const { return !inTransaction_ || beginPending_; }
    // Whether the server ended this idle session: reads what waits in its
    // socket. One poll when nothing does.
    bool endedWhileIdle();
    // Whether `text`, whose session was just lost under it, goes out again
    // on a new session; inside a unit, only when nothing of the unit had gone
    // out, and its BEGIN then goes out again with it.
    bool sendAgain(const std::string& text);
    void dropConnection();
    void run(const std::string& text, const BoundValues& values, const RowsReader& read);
    std::chrono::steady_clock::time_point deadline() const;
    pg_result* outcome(bool sent, std::chrono::steady_clock::time_point deadline);
    // Puts a unit's BEGIN, not sent yet, ahead of the statement about to be
    // sent, in one pipeline: the unit's first statement costs no extra round trip.
    bool sendPendingBegin();
    // The outcome of that pipeline: the BEGIN's failure, else the statement's outcome.
    pg_result* pipelineOutcome(bool sent, std::chrono::steady_clock::time_point deadline);
    pg_result* exchange(const std::string& text, const BoundValues& values);
    // The queued statements, then `text` if given, in one pipeline (with a
    // pending BEGIN first). Throws a queued statement's failure; answers the
    // outcome of `text`, as exchangePrepared does. A session lost while the
    // statements were prepared, before anything went out, gives them back to
    // the queue and answers null.
    pg_result* exchangeBatch(const std::string* text, const BoundValues* values, PreparedStatement*& used);
    [[noreturn]] void failQueued(const Queued& statement, const pg_result* answer);
    // Fails the first statement given back to the queue unsent, dropping the rest.
    [[noreturn]] void failUnsent();
    // `used`: the prepared statement that answered, if one did.
    pg_result* exchangePrepared(const std::string& text, const BoundValues& values, PreparedStatement*& used);
    // Sets `name` to the name `text` is prepared under, preparing it now if
    // need be; answers the server's refusal (owned by the caller) instead.
    pg_result* prepare(const std::string& text, PreparedStatement*& prepared);
    void forget(const std::string& text);
    void evictPrepared();
    pg_result* awaitResult(std::chrono::steady_clock::time_point deadline);
    // One statement's answer, read up to the null that ends it; null when the connection failed.
    pg_result* statementAnswer(std::chrono::steady_clock::time_point deadline);
    // Reads and drops what is left of a pipeline up to its sync.
    void drainToSync(std::chrono::steady_clock::time_point deadline);
    void awaitFlushed(std::chrono::steady_clock::time_point deadline);
    bool awaitSocket(short events, std::chrono::steady_clock::time_point deadline);
    [[noreturn]] void giveUp();
    void begin();
    void control(const char* text);
    void finish();
    void abandon();
    [[noreturn]] void fail(const std::string& text, const char* serverMessage, const char* sqlState);

    Connect connect_;
    PostgresLimits limits_;
    pg_conn* conn_ = nullptr;
    mutable std::recursive_mutex mutex_;
    bool inTransaction_ = false;
    // The unit has begun, but its BEGIN waits for its first statement.
    bool beginPending_ = false;
    // A statement or a unit's BEGIN was handed to the connection since the
    // last statement outside a unit began, or since the unit began: the
    // server may have run it.
    bool sent_ = false;
    // The server said FATAL while the session was idle: it is ending it.
    bool endedByServer_ = false;
    bool pipelined_ = false;
    uint64_t roundTrips_ = 0;
    std::vector<Queued> queued_;
    // Most recently used first; the index points into the list.
    std::list<PreparedStatement> preparedOrder_;
    std::unordered_map<std::string_view, std::list<PreparedStatement>::iterator> preparedIndex_;
    uint64_t preparedCount_ = 0;
};

// A value as PostgreSQL reads a bound parameter: text as is, numbers and
// booleans in their literal form, lists and maps as JSON text.
std::string parameterText(const Json& value);

// Parameters travel as C strings, so a text holding NUL would be cut there
// ("AB\0ZZ" would look up "AB"), and PostgreSQL text cannot hold NUL anyway.
// Fails with DatabaseError (SQL state 22021) naming the parameter's place.
void refuseNulInTextParameters(const std::vector<Json>& values);
void refuseNulInTextParameters(const PostgresAccess::ParameterTexts& values);

}  // namespace pos
