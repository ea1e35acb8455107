/*
 * Keeps orders in the local database and works out the next number of a day. Inside a transaction
 * countToday takes the day's lock itself, so numbering a sale and storing it belong in the same
 * transaction.
 */
#pragma once

#include "domain/repositories/local_order_repository.h"
#include "infrastructure/data_sources/local_data_sources.h"

namespace pos {

class LocalOrderRepositoryImpl : public LocalOrderRepository {
public:
    explicit LocalOrderRepositoryImpl(const ConnectionSource& connection) : dataSource_(connection) {}

    OrderDto add(const OrderDto& order) override;
    OrderDto getByUuid(const std::string& uuid) override;
    std::vector<OrderDto> getByCustomerCodeWhereTimeRage(const std::string& customerCode, const DateTime& end,
                                                         int limit, int offset, const DateTime& start) override;
    // Answers the next free number, not a tally: 8 when the day's highest code ends in 000007, and
    // 0 when the day has no numbered code.
    int64_t countToday(const DateTime& now) override;
    void lockDay(const DateTime& now) override;
    std::optional<OrderDto> getByCode(const std::string& code, const std::string& posId) override;
    void deleteById(const std::string& uuid) override;
    void createDB() override;

private:
    LocalOrderDataSource dataSource_;
};

}  // namespace pos
