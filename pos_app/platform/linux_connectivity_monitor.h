#pragma once

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/connectivity_monitor.h"
#include "platform/dispatcher.h"
#include "platform/listeners.h"

namespace pos {

// Reads the kernel's interface list under /sys/class/net: an interface that
// is up with a carrier counts as wifi when it has a "wireless" entry, as
// ethernet when its link type is Ethernet, otherwise as other; loopback is
// skipped. Changes are found by reading the list again every `interval` on a
// thread of its own and are handed to the listeners through `dispatcher`.
class LinuxConnectivityMonitor final : public ConnectivityMonitor {
public:
    explicit LinuxConnectivityMonitor(std::shared_ptr<Dispatcher> dispatcher,
                                      std::filesystem::path root = "/sys/class/net",
                                      std::chrono::milliseconds interval = std::chrono::seconds(2));
    ~LinuxConnectivityMonitor() override;

    std::vector<ConnectivityKind> checkConnectivity() override;
    Subscription onConnectivityChanged(Listener listener) override;

private:
    void watch(std::vector<ConnectivityKind> last);

    std::shared_ptr<Dispatcher> dispatcher_;
    std::filesystem::path root_;
    std::chrono::milliseconds interval_;
    std::shared_ptr<Listeners<std::vector<ConnectivityKind>>> listeners_;
    std::shared_ptr<std::recursive_mutex> listenersMutex_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace pos
