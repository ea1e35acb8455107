#pragma once

#include "domain/dtos/withdrawal_dto.h"

namespace pos {

// Cash taken out of the till (table `withdrawal`).
class LocalWithdrawalRepository {
public:
    virtual ~LocalWithdrawalRepository() = default;

    // The stored withdrawal with its new id; StateError("No element") when
    // the database stored nothing.
    virtual WithdrawalDto insert(const WithdrawalDto& withdrawal) = 0;
    virtual void createDB() = 0;
};

}  // namespace pos
