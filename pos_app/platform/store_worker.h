#pragma once

#include "platform/serial_worker.h"

namespace pos {

// The worker that owns the database connection: every statement of the
// program runs here, one after another in the order issued.
class StoreWorker final : public SerialWorker {
public:
    StoreWorker() : SerialWorker("store worker") {}
};

}  // namespace pos
