/*
 * Offers the creation of the point history storage through the repository interface. createDB
 * passes straight to the data source, and the class adds no reads or writes of its own.
 */
#pragma once

#include "domain/repositories/local_customer_point_history_repository.h"
#include "infrastructure/data_sources/unread_data_sources.h"

namespace pos {

class LocalCustomerPointHistoryRepositoryImpl final : public LocalCustomerPointHistoryRepository {
public:
    explicit LocalCustomerPointHistoryRepositoryImpl(const ConnectionSource& connection) : dataSource_(connection) {}
    void createDB() override { dataSource_.create(); }

private:
    LocalCustomerPointHistoriesDataSource dataSource_;
};

}  // namespace pos
