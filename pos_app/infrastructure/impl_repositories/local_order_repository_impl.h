#pragma once

#include <memory>

#include "domain/repositories/local_order_repository.h"
#include "infrastructure/data_sources/local_data_sources.h"
#include "platform/clock.h"

namespace pos {

class LocalOrderRepositoryImpl : public LocalOrderRepository {
public:
    // `clock` is the register's: its local day is the day whose orders are
    // counted. Without one, the registry's Clock, else the system's.
    explicit LocalOrderRepositoryImpl(ServiceRegistry& registry, std::shared_ptr<const Clock> clock = nullptr)
        : dataSource_(registry), clock_(clock ? std::move(clock) : registeredClock(registry)) {}

    OrderDto add(const OrderDto& order) override;
    OrderDto getByUuid(const std::string& uuid) override;
    std::vector<OrderDto> getByCustomerCodeWhereTimeRage(const std::string& customerCode, const DateTime& end,
                                                         int limit, int offset, const DateTime& start) override;
    int64_t countToday() override;
    void deleteById(const std::string& uuid) override;
    void createDB() override;

private:
    static std::shared_ptr<const Clock> registeredClock(ServiceRegistry& registry) {
        if (registry.isRegistered<Clock>()) return registry.getShared<Clock>();
        return std::make_shared<SystemClock>();
    }

    LocalOrderDataSource dataSource_;
    std::shared_ptr<const Clock> clock_;
};

}  // namespace pos
