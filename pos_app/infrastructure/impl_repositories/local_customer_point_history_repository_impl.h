#pragma once

#include "domain/repositories/local_customer_point_history_repository.h"

namespace pos {

class LocalCustomerPointHistoryRepositoryImpl final : public LocalCustomerPointHistoryRepository {};

}  // namespace pos
