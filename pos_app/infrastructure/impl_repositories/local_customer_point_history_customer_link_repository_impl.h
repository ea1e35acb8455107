/*
 * Lets the storage of the links between point histories and customers be created through the
 * repository interface. createDB passes straight to the data source, and the class adds no reads
 * or writes of its own.
 */
#pragma once

#include "domain/repositories/local_customer_point_history_customer_link_repository.h"
#include "infrastructure/data_sources/unread_data_sources.h"

namespace pos {

class LocalCustomerPointHistoryCustomerLinkRepositoryImpl final
    : public LocalCustomerPointHistoryCustomerLinkRepository {
public:
    explicit LocalCustomerPointHistoryCustomerLinkRepositoryImpl(const ConnectionSource& connection)
        : dataSource_(connection) {}
    void createDB() override { dataSource_.create(); }

private:
    LocalCustomerPointHistoriesCustomerLinks dataSource_;
};

}  // namespace pos
