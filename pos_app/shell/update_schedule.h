#pragma once

#include <QObject>
#include <QTimer>
#include <memory>

#include "platform/serial_worker.h"
#include "startup/update_checker.h"

namespace pos {

// Runs the update check on a worker now and then every
// UpdateChecker::kInterval, for as long as it lives. The UI thread only
// starts each check; its result goes to the debug log alone.
class UpdateSchedule : public QObject {
    Q_OBJECT
public:
    UpdateSchedule(std::shared_ptr<const UpdateChecker> checker, std::shared_ptr<SerialWorker> worker,
                   QObject* parent = nullptr);

    void start();
    const QTimer& timer() const { return timer_; }

private:
    void checkNow();

    std::shared_ptr<const UpdateChecker> checker_;
    std::shared_ptr<SerialWorker> worker_;
    QTimer timer_;
};

}  // namespace pos
