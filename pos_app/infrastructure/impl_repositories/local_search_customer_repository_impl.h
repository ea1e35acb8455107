#pragma once

#include <memory>

#include "domain/repositories/local_search_customer_repository.h"
#include "infrastructure/data_sources/local_data_sources.h"
#include "infrastructure/tablequery/short_terms.h"

namespace pos {

class LocalSearchCustomerRepositoryImpl : public LocalSearchCustomerRepository {
public:
    explicit LocalSearchCustomerRepositoryImpl(const ConnectionSource& connection)
        : connection_(connection), customers_(connection), rankLinks_(connection) {}

    std::vector<CustomerEntity> getCustomer(int pageSize, int offset) override;
    std::vector<CustomerEntity> getCustomerByFilter(int pageSize, int offset, const std::string& term) override;
    std::vector<EnterMoneyCustomerDto> getAllDebtors() override;
    std::vector<EnterMoneyCustomerDto> getDebtors(int pageSize, int offset) override;
    int64_t getRankIdByCustomerId(int64_t customerId) override;

    std::vector<CustomerDto> getPaginationData(const Pagination& page, const std::optional<BasicQuery>& query) override;
    std::vector<CustomerDto> getAllByQuery(const BasicQuery& query) override;
    int64_t countRecords(const BasicQuery& query) override;
    void add(const CustomerDto& customer) override;
    void update(const CustomerDto& customer) override;

protected:
    // The members `statement` reads, of this form's record kind.
    virtual std::vector<CustomerEntity> readCustomers(const Statement& statement);
    Query customerQuery() const { return Query(customers_.columns()); }
    ConnectionSource connection_;

private:
    // The members of the page `page` reads that have a rank link, each with
    // its link's rank id, in one statement.
    std::vector<CustomerEntity> readRanked(const Query& page);
    PostgresAccess& access() { return customers_.access(); }

    LocalCustomerDataSource customers_;
    LocalCustomerRankLinksDataSource rankLinks_;
    short_terms::Availability shortTerms_;
};

// The unpaid-orders lookup's form: its pages read the enter-money records,
// through a data source made anew at each use.
class LocalEnterMoneySearchCustomerRepositoryImpl : public LocalSearchCustomerRepositoryImpl {
public:
    using LocalSearchCustomerRepositoryImpl::LocalSearchCustomerRepositoryImpl;

protected:
    std::vector<CustomerEntity> readCustomers(const Statement& statement) override;
};

}  // namespace pos
