#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "domain/core/date_time.h"
#include "domain/dtos/activity_logs_dto.h"

namespace pos {

// The registers' working days (table `activity_logs`).
class LocalActivityLogsRepository {
public:
    virtual ~LocalActivityLogsRepository() = default;

    // The stored log with its new id; StateError("No element") when the
    // database stored nothing.
    virtual ActivityLogsDto insert(const ActivityLogsDto& log) = 0;
    // Sets only the values given; the others keep theirs.
    virtual void update(std::optional<int64_t> endingCash, const std::string& id,
                        std::optional<DateTime> closingTime = std::nullopt,
                        std::optional<DateTime> loginTime = std::nullopt) = 0;
    // The register's most recently opened log, closed or not (of two opened
    // at the same time, the higher id); none when the register has no log.
    virtual std::optional<ActivityLogsDto> getByPosId(const std::string& posId) = 0;
    // Closes the log: its ending cash, closing time and the closing's key.
    virtual void close(const std::string& id, int64_t endingCash, const DateTime& closingTime,
                       const std::string& closingKey) = 0;
    // The log `id` when the closing of this key closed it, else none.
    virtual std::optional<ActivityLogsDto> getClosedBy(const std::string& id, const std::string& closingKey) = 0;
    // Sets the log's starting cash unless it has one: the opening that began
    // the day keeps its float. True when this call set it.
    virtual bool keepStartingCash(const std::string& id, int64_t startingCash) = 0;
    // Sets the log's login time and the key of the login that set it.
    virtual void markLogin(const std::string& id, const DateTime& loginTime, const std::string& loginKey) = 0;
    // The log whose latest login is the one of this key, or none.
    virtual std::optional<ActivityLogsDto> getByLoginKey(const std::string& loginKey) = 0;
    virtual void createDB() = 0;
};

}  // namespace pos
