#pragma once

#include <memory>

#include "application/tables/table_worker.h"

class QObject;

namespace pos {

class StoreWorker;

// The worker of a table shown by `context`: its jobs run on the store worker,
// their answers come back on the UI thread while `context` lives.
std::shared_ptr<TableWorker> tableWorkerFor(std::shared_ptr<StoreWorker> worker, QObject* context);

}  // namespace pos
