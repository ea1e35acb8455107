/*
 * Hands a table's job to the store worker together with the dispatcher that is to receive its
 * answer, so this class needs no queue or thread of its own.
 */
#include "application/tables/table_worker.h"

#include <stdexcept>
#include <utility>

#include "platform/dispatcher.h"
#include "platform/store_worker.h"

namespace pos {

StoreTableWorker::StoreTableWorker(std::shared_ptr<StoreWorker> worker, std::shared_ptr<Dispatcher> ui)
    : worker_(std::move(worker)), ui_(std::move(ui)) {
    if (!worker_ || !ui_) throw std::invalid_argument("a table worker needs the store worker and a dispatcher");
}

void StoreTableWorker::run(std::function<void()> work, std::function<void()> done,
                           std::function<void(std::exception_ptr)> failed) {
    worker_->submit(std::move(work), ui_, std::move(done), std::move(failed));
}

}  // namespace pos
