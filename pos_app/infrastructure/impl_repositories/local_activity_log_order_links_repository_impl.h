/*
 * Ties sales to activity logs and reads them back, as links, as orders or as one set of totals.
 * insert waits for its answer and gives back the stored link, while linkToCurrentLog finds the log
 * itself and hands its statement over to be sent later.
 */
#pragma once

#include "domain/repositories/local_activity_log_order_links_repository.h"
#include "infrastructure/data_sources/local_data_sources.h"

namespace pos {

class LocalActivityLogOrderLinksRepositoryImpl : public LocalActivityLogOrderLinksRepository {
public:
    explicit LocalActivityLogOrderLinksRepositoryImpl(const ConnectionSource& connection) : dataSource_(connection) {}

    ActivityLogOrderLinksDto insert(const ActivityLogOrderLinksDto& link) override;
    // A statement that fails is only logged, so the caller never learns of it; an empty orderId
    // throws at once.
    void linkToCurrentLog(const std::string& orderId, const std::string& posId,
                          std::optional<int64_t> storeId) override;
    std::vector<ActivityLogOrderLinksDto> getByActivity(const std::string& activityLogId) override;
    std::vector<OrderDto> findOnJoinActivityLogAndOrdersByOrderUuid(const std::string& orderId) override;
    LinkedSalesTotals totalsByActivity(const std::string& activityLogId) override;
    void createDB() override;

private:
    LocalActivityLogOrderLinksDataSource dataSource_;
};

}  // namespace pos
