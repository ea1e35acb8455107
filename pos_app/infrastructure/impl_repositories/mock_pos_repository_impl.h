/*
 * Takes its whole behaviour from MockPosRepository and adds nothing.
 */
#pragma once

#include "domain/repositories/mock_pos_repository.h"

namespace pos {

class MockPosRepositoryImpl final : public MockPosRepository {};

}  // namespace pos
