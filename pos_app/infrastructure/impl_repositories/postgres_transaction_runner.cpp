#include "infrastructure/impl_repositories/postgres_transaction_runner.h"

#include <string>

#include "domain/core/state_error.h"

namespace pos {

namespace {

// The advisory-lock space of the writes' keys; the second key is the key's hash.
constexpr int64_t kWriteKeyLock = 0x574b4559;  // "WKEY"

}  // namespace

void PostgresTransactionRunner::lockKey(const std::string& key) {
    auto& access = connection_.get();
    if (!access.inTransaction()) throw StateError("a write key's lock needs a running transaction");
    // Nothing is read from its answer: it goes out with the unit's next statement.
    access.sendLater("SELECT pg_advisory_xact_lock($1, hashtext($2))", {std::to_string(kWriteKeyLock), key}, nullptr);
}

}  // namespace pos
