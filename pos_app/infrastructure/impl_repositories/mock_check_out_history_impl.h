/*
 * Takes its whole behaviour from CheckOutHistoryRepository and adds nothing.
 */
#pragma once

#include "domain/repositories/check_out_history_repository.h"

namespace pos {

class MockCheckOutHistoryImpl final : public CheckOutHistoryRepository {};

}  // namespace pos
