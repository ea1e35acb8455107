/*
 * Access to the activity logs table, one row per opening of a register. The methods work on the id
 * of a log that insert or getByPosId answered earlier; the object itself remembers no current log.
 */
#pragma once

#include "domain/repositories/local_activity_logs_repository.h"
#include "infrastructure/data_sources/local_data_sources.h"

namespace pos {

class LocalActivityLogsRepositoryImpl : public LocalActivityLogsRepository {
public:
    explicit LocalActivityLogsRepositoryImpl(const ConnectionSource& connection) : dataSource_(connection) {}

    ActivityLogsDto insert(const ActivityLogsDto& log) override;
    // endingCash and the two times are optional: one that is not given is left out of the update.
    void update(std::optional<int64_t> endingCash, const std::string& id,
                std::optional<DateTime> closingTime = std::nullopt,
                std::optional<DateTime> loginTime = std::nullopt) override;
    std::optional<ActivityLogsDto> getByPosId(const std::string& posId) override;
    void close(const std::string& id, int64_t endingCash, const DateTime& closingTime,
               const std::string& closingKey) override;
    std::optional<ActivityLogsDto> getClosedBy(const std::string& id, const std::string& closingKey) override;
    // True if this call stored the amount; false if the log already had one or does not exist, and
    // then nothing changes.
    bool keepStartingCash(const std::string& id, int64_t startingCash) override;
    void markLogin(const std::string& id, const DateTime& loginTime, const std::string& loginKey) override;
    std::optional<ActivityLogsDto> getByLoginKey(const std::string& loginKey) override;
    void createDB() override;

private:
    LocalActivityLogsDataSource dataSource_;
};

}  // namespace pos
