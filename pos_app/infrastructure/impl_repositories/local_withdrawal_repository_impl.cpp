#include "infrastructure/impl_repositories/local_withdrawal_repository_impl.h"

#include "infrastructure/impl_repositories/first_row.h"

namespace pos {

WithdrawalDto LocalWithdrawalRepositoryImpl::insert(const WithdrawalDto& withdrawal) {
    return firstRow(dataSource_.insert({withdrawal}, true));
}

void LocalWithdrawalRepositoryImpl::createDB() { dataSource_.create(); }

}  // namespace pos
