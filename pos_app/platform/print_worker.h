#pragma once

#include "platform/serial_worker.h"

namespace pos {

// The worker for the receipts' pictures, PDFs and print jobs and the
// devices' checks. Kept apart from the store and network workers, so a
// stalled printer never holds up a scan or a call to the store server.
class PrintWorker final : public SerialWorker {
public:
    PrintWorker() : SerialWorker("print worker") {}
};

}  // namespace pos
