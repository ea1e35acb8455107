#pragma once

#include "domain/repositories/local_customer_point_history_customer_link_repository.h"

namespace pos {

class LocalCustomerPointHistoryCustomerLinkRepositoryImpl final
    : public LocalCustomerPointHistoryCustomerLinkRepository {};

}  // namespace pos
