#pragma once

#include <string>
#include <vector>

#include "domain/dtos/activity_log_user_links_dto.h"

namespace pos {

// Staff working periods on an activity log (table `activity_log_user_links`).
class LocalActivityLogUserLinksRepository {
public:
    virtual ~LocalActivityLogUserLinksRepository() = default;

    virtual ActivityLogUserLinksDto insert(const ActivityLogUserLinksDto& link) = 0;
    // Rewrites every value of the link with the link's id.
    virtual void update(const ActivityLogUserLinksDto& link) = 0;
    // The periods of the log that have no end time yet, oldest start first
    // (a period without a start counts as the newest), ties by id: the last
    // one is the newest.
    virtual std::vector<ActivityLogUserLinksDto> getOpenDataByActivity(const std::string& activityLogId) = 0;
    // The period opened by the login of this key, or none.
    virtual std::optional<ActivityLogUserLinksDto> getByRequestKey(const std::string& key) = 0;
    virtual void createDB() = 0;
};

}  // namespace pos
