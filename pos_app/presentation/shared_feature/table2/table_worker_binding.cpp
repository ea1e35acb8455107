/*
 * Pairs the store worker with a new dispatcher over `context`, making a fresh table worker per
 * call.
 */
#include "presentation/shared_feature/table2/table_worker_binding.h"

#include "utils/qt_dispatcher.h"

namespace pos {

std::shared_ptr<TableWorker> tableWorkerFor(std::shared_ptr<StoreWorker> worker, QObject* context) {
    return std::make_shared<StoreTableWorker>(std::move(worker), std::make_shared<QtDispatcher>(context));
}

}  // namespace pos
