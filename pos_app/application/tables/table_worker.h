#pragma once

#include <exception>
#include <functional>
#include <memory>

namespace pos {

class Dispatcher;
class StoreWorker;

// A call a table makes to its row source, to be run off the UI thread. It
// holds everything it needs by value or shared ownership, never the table.
template <typename T>
using TableJob = std::function<T()>;

// Where a table's jobs run: `work` off the UI thread, then `done` or `failed`
// back on the UI thread. A worker bound to a screen drops the answers that
// arrive after the screen closed.
class TableWorker {
public:
    virtual ~TableWorker() = default;
    virtual void run(std::function<void()> work, std::function<void()> done,
                     std::function<void(std::exception_ptr)> failed) = 0;
};

// The program's worker: the store worker runs the jobs in order, `ui` (a
// dispatcher bound to the table's screen) receives the answers.
class StoreTableWorker final : public TableWorker {
public:
    StoreTableWorker(std::shared_ptr<StoreWorker> worker, std::shared_ptr<Dispatcher> ui);

    void run(std::function<void()> work, std::function<void()> done,
             std::function<void(std::exception_ptr)> failed) override;

private:
    std::shared_ptr<StoreWorker> worker_;
    std::shared_ptr<Dispatcher> ui_;
};

}  // namespace pos
