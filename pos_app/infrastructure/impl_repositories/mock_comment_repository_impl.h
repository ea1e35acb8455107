/*
 * Takes its whole behaviour from MockCommentRepository and adds nothing.
 */
#pragma once

#include "domain/repositories/mock_comment_repository.h"

namespace pos {

class MockCommentRepositoryImpl final : public MockCommentRepository {};

}  // namespace pos
