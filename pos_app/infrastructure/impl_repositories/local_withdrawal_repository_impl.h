/*
 * Declares the withdrawal store, a thin layer that hands each call to its single data source.
 * createDB() creates that source's table, which the other methods need to exist.
 */
#pragma once

#include "domain/repositories/local_withdrawal_repository.h"
#include "infrastructure/data_sources/local_data_sources.h"

namespace pos {

class LocalWithdrawalRepositoryImpl : public LocalWithdrawalRepository {
public:
    explicit LocalWithdrawalRepositoryImpl(const ConnectionSource& connection) : dataSource_(connection) {}

    WithdrawalDto insert(const WithdrawalDto& withdrawal) override;
    std::vector<WithdrawalDto> getByActivityLog(const std::string& activityLogId) override;
    std::optional<WithdrawalDto> getByRequestKey(const std::string& key) override;
    void createDB() override;

private:
    LocalWithdrawalDataSource dataSource_;
};

}  // namespace pos
