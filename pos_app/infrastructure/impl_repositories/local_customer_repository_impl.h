#pragma once

#include "domain/repositories/local_customer_repository.h"
#include "infrastructure/data_sources/local_data_sources.h"

namespace pos {

class LocalCustomerRepositoryImpl : public LocalCustomerRepository {
public:
    explicit LocalCustomerRepositoryImpl(const ConnectionSource& connection) : customers_(connection) {}

    CustomerDto getByCode(const std::string& code) override;
    CustomerDto getById(int64_t id) override;
    CustomerDto updatePoint(const CustomerDto& customer, int64_t point) override;
    EnterMoneyCustomerDto updatePoint(const EnterMoneyCustomerDto& customer, int64_t point) override;

protected:
    virtual PostgresAccess& access() { return customers_.access(); }

private:
    std::optional<CustomerDto> findRanked(const std::string& column, const Json& value);
    // The balance as stored after the change, or none when no row has the id.
    std::optional<int64_t> storePoint(const CustomerDto& customer, int64_t point);

    LocalCustomerDataSource customers_;
};

// The unpaid-orders lookup's form; its reads are those of the plain form.
class LocalEnterMoneyCustomerRepositoryImpl : public LocalCustomerRepositoryImpl {
public:
    explicit LocalEnterMoneyCustomerRepositoryImpl(const ConnectionSource& connection)
        : LocalCustomerRepositoryImpl(connection), customers_(connection) {}

protected:
    PostgresAccess& access() override { return customers_.access(); }

private:
    LocalEnterMoneyCustomerDataSource customers_;
};

}  // namespace pos
