#pragma once

#include "domain/repositories/transaction_runner.h"
#include "infrastructure/tablequery/postgres_access.h"
#include "platform/service_registry.h"

namespace pos {

// Transactions of the shared connection, looked up at each use.
class PostgresTransactionRunner : public TransactionRunner {
public:
    explicit PostgresTransactionRunner(ServiceRegistry& registry) : registry_(registry) {}

    void run(const std::function<void()>& work) override { registry_.get<PostgresAccess>().transaction(work); }

private:
    ServiceRegistry& registry_;
};

}  // namespace pos
