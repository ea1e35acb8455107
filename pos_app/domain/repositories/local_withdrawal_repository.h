#pragma once

#include <optional>
#include <string>
#include <vector>

#include "domain/dtos/withdrawal_dto.h"

namespace pos {

// Cash taken out of the till (table `withdrawal`).
class LocalWithdrawalRepository {
public:
    virtual ~LocalWithdrawalRepository() = default;

    // The stored withdrawal with its new id; StateError("No element") when
    // the database stored nothing.
    virtual WithdrawalDto insert(const WithdrawalDto& withdrawal) = 0;
    // The withdrawals taken during one activity log, oldest first.
    virtual std::vector<WithdrawalDto> getByActivityLog(const std::string& activityLogId) = 0;
    // The withdrawal stored with this key, or none.
    virtual std::optional<WithdrawalDto> getByRequestKey(const std::string& key) = 0;
    virtual void createDB() = 0;
};

}  // namespace pos
