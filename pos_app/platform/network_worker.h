#pragma once

#include "platform/serial_worker.h"

namespace pos {

// The worker for calls to the vault and the store server. Kept apart from
// the store worker, so an HTTP call that waits on a slow server (up to its
// time limits) never holds up the next scan's database lookup.
class NetworkWorker final : public SerialWorker {
public:
    NetworkWorker() : SerialWorker("network worker") {}
};

}  // namespace pos
