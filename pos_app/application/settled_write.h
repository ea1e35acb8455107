#pragma once

#include <functional>
#include <optional>
#include <string>

#include "domain/core/database_error.h"
#include "domain/core/write_outcome_unknown_exception.h"
#include "domain/repositories/transaction_runner.h"
#include "platform/debug_log.h"

namespace pos {

// A write that settles its outcome. It carries `key`, chosen before it is
// sent; `lookUp` finds what a write of that key stored, or none. In one
// transaction under the key's lock, a key already stored answers what it
// stored (a press repeated after a lost answer) and otherwise `write` runs.
// When the COMMIT's answer is lost, the key is looked up again on a new
// connection, under the same lock, so a lost session still committing is
// waited for: found, the stored value; not found, DatabaseConnectionLostError
// (nothing was stored); the look-up failing, WriteOutcomeUnknownException
// with the key, to be sent again.
template <typename Stored>
Stored settledWrite(TransactionRunner& transactions, const char* what, const std::string& key,
                    const std::function<std::optional<Stored>()>& lookUp, const std::function<Stored()>& write) {
    std::optional<Stored> stored;
    try {
        transactions.run([&] {
            transactions.lockKey(key);
            stored = lookUp();
            if (stored) {
                debugLog()->info("{}: key {} was stored by an earlier press", what, key);
                return;
            }
            stored = write();
        });
        return std::move(*stored);
    } catch (const DatabaseOutcomeUnknownError& e) {
        debugLog()->warn("{}: {}; looking key {} up", what, e.what(), key);
    }
    std::optional<Stored> found;
    try {
        transactions.run([&] {
            transactions.lockKey(key);
            found = lookUp();
        });
    } catch (const std::exception& e) {
        debugLog()->error("{}: key {} could not be looked up: {}", what, key, e.what());
        throw WriteOutcomeUnknownException(key);
    }
    if (!found) {
        debugLog()->warn("{}: key {} was not stored", what, key);
        throw DatabaseConnectionLostError(std::string(what) + ": the connection was lost, nothing was stored");
    }
    debugLog()->warn("{}: key {} was stored", what, key);
    return std::move(*found);
}

}  // namespace pos
