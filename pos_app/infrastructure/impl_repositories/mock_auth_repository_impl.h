/*
 * Takes its whole behaviour from MockAuthRepository and adds nothing.
 */
#pragma once

#include "domain/repositories/mock_auth_repository.h"

namespace pos {

class MockAuthRepositoryImpl final : public MockAuthRepository {};

}  // namespace pos
