#pragma once

#include "domain/core/record_errors.h"

namespace pos {

// No cached configuration is kept at all, as against one that does not read.
class NoCachedConfigurationError : public RecordReadError {
public:
    using RecordReadError::RecordReadError;
};

}  // namespace pos
