/*
 * Takes its whole behaviour from MockHistoryRepository and adds nothing.
 */
#pragma once

#include "domain/repositories/mock_history_repository.h"

namespace pos {

class MockHistoryRepositoryImpl final : public MockHistoryRepository {};

}  // namespace pos
