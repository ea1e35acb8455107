/*
 * Takes its whole behaviour from MockUserRepository and adds nothing.
 */
#pragma once

#include "domain/repositories/mock_user_repository.h"

namespace pos {

class MockUserRepositoryImpl final : public MockUserRepository {};

}  // namespace pos
