#pragma once

#include "domain/repositories/pos_info_repository.h"

namespace pos {

// Demonstration register summaries, generated once.
class MockPosInfoRepository : public PosInfoRepository {};

}  // namespace pos
