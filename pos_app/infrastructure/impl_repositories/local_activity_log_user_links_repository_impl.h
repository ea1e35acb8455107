/*
 * Keeps who worked during an activity log as periods, over the data source made from the
 * constructor's connection. A period goes in with insert, is changed with update, and is found
 * again by its log while open or by its request key.
 */
#pragma once

#include "domain/repositories/local_activity_log_user_links_repository.h"
#include "infrastructure/data_sources/local_data_sources.h"

namespace pos {

class LocalActivityLogUserLinksRepositoryImpl : public LocalActivityLogUserLinksRepository {
public:
    explicit LocalActivityLogUserLinksRepositoryImpl(const ConnectionSource& connection) : dataSource_(connection) {}

    ActivityLogUserLinksDto insert(const ActivityLogUserLinksDto& link) override;
    void update(const ActivityLogUserLinksDto& link) override;
    std::vector<ActivityLogUserLinksDto> getOpenDataByActivity(const std::string& activityLogId) override;
    std::optional<ActivityLogUserLinksDto> getByRequestKey(const std::string& key) override;
    void createDB() override;

private:
    LocalActivityLogUserLinksDataSource dataSource_;
};

}  // namespace pos
