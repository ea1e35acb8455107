#pragma once

#include <utility>

#include "domain/repositories/transaction_runner.h"
#include "infrastructure/tablequery/connection_source.h"
#include "infrastructure/tablequery/postgres_access.h"

namespace pos {

// Transactions of the shared connection, looked up at each use.
class PostgresTransactionRunner : public TransactionRunner {
public:
    explicit PostgresTransactionRunner(ConnectionSource connection) : connection_(std::move(connection)) {}

    void run(const std::function<void()>& work) override { connection_.get().transaction(work); }
    void lockKey(const std::string& key) override;

private:
    ConnectionSource connection_;
};

}  // namespace pos
