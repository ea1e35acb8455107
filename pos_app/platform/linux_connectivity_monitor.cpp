/*
 * Works out which kinds of network link are up from the files the kernel keeps for each interface,
 * and reports changes. A background thread repeats the reading, compares it with the previous one
 * and sends a differing result through the dispatcher to the listeners. Two locks are in play:
 * mutex_ guards the stop flag, while the listeners' own recursive mutex guards the list. That list
 * and its mutex are shared objects, as dispatched callbacks and subscriptions may outlive the
 * monitor.
 */
#include "platform/linux_connectivity_monitor.h"

#include <algorithm>
#include <fstream>
#include <string>

#include "platform/debug_log.h"

namespace pos {
namespace {

// A file that is missing or cannot be read gives an empty string, so such an interface fails the
// carrier test below instead of raising an error.
std::string readFirstLine(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

constexpr const char* kArphrdEther = "1";
constexpr const char* kArphrdLoopback = "772";

}  // namespace

std::string connectivityKindName(ConnectivityKind kind) {
    switch (kind) {
        case ConnectivityKind::wifi:
            return "ConnectivityResult.wifi";
        case ConnectivityKind::mobile:
            return "ConnectivityResult.mobile";
        case ConnectivityKind::ethernet:
            return "ConnectivityResult.ethernet";
        case ConnectivityKind::other:
            return "ConnectivityResult.other";
        case ConnectivityKind::bluetooth:
            return "ConnectivityResult.bluetooth";
        case ConnectivityKind::vpn:
            return "ConnectivityResult.vpn";
        case ConnectivityKind::none:
            return "ConnectivityResult.none";
    }
    // Reached only by a value outside the enumerators.
    return "ConnectivityResult.none";
}

LinuxConnectivityMonitor::LinuxConnectivityMonitor(std::shared_ptr<Dispatcher> dispatcher, std::filesystem::path root,
                                                   std::chrono::milliseconds interval)
    : dispatcher_(std::move(dispatcher)),
      root_(std::move(root)),
      interval_(interval),
      listeners_(std::make_shared<Listeners<std::vector<ConnectivityKind>>>()),
      listenersMutex_(std::make_shared<std::recursive_mutex>()) {
    // The first reading is taken here, so a change right after construction is reported.
    thread_ = std::thread([this, first = checkConnectivity()] { watch(first); });
}

LinuxConnectivityMonitor::~LinuxConnectivityMonitor() {
    {
        // Set under the lock, so the flag cannot change between the thread's test of it and its
        // wait, which would lose the wake-up. The join then waits for a reading in progress.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

std::vector<ConnectivityKind> LinuxConnectivityMonitor::checkConnectivity() {
    std::vector<ConnectivityKind> kinds;
    std::error_code error;
    std::vector<std::filesystem::path> interfaces;
    // A root that cannot be opened yields no interfaces, and the result is then none.
    for (const auto& entry : std::filesystem::directory_iterator(root_, error)) interfaces.push_back(entry.path());
    // Directory order is unspecified. Sorting keeps the kinds in a steady order, so watch does not
    // take a reshuffled list for a change.
    std::sort(interfaces.begin(), interfaces.end());
    for (const auto& dir : interfaces) {
        const std::string type = readFirstLine(dir / "type");
        if (type == kArphrdLoopback || dir.filename() == "lo") continue;
        const std::string operstate = readFirstLine(dir / "operstate");
        const std::string carrier = readFirstLine(dir / "carrier");
        // "unknown" is what many drivers report while passing traffic; the carrier decides.
        if (carrier != "1" || (operstate != "up" && operstate != "unknown")) continue;
        ConnectivityKind kind = ConnectivityKind::other;
        // Tested before the link type, because wireless interfaces usually report the Ethernet
        // type as well.
        if (std::filesystem::exists(dir / "wireless", error) || std::filesystem::exists(dir / "phy80211", error)) {
            kind = ConnectivityKind::wifi;
        } else if (type == kArphrdEther) {
            kind = ConnectivityKind::ethernet;
        }
        // Two wired ports that are up give a single ethernet entry.
        if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) kinds.push_back(kind);
    }
    if (kinds.empty()) kinds.push_back(ConnectivityKind::none);
    return kinds;
}

Subscription LinuxConnectivityMonitor::onConnectivityChanged(Listener listener) {
    std::lock_guard lock(*listenersMutex_);
    auto inner = std::make_shared<Subscription>(listeners_->add(std::move(listener)));
    std::weak_ptr<std::recursive_mutex> weakMutex = listenersMutex_;
    // Cancelling takes the same mutex as notifying, so from another thread it waits until a
    // running notification is over. The mutex is recursive so that a listener can cancel from
    // inside its own call. Once the monitor is gone the weak pointer is empty and nothing is left
    // to cancel.
    return Subscription([inner, weakMutex] {
        if (auto m = weakMutex.lock()) {
            std::lock_guard cancelling(*m);
            inner->cancel();
        }
    });
}

void LinuxConnectivityMonitor::watch(std::vector<ConnectivityKind> last) {
    std::unique_lock lock(mutex_);
    // The wait returns false when the interval passes, which leads to a new reading, and true once
    // stopping is asked for, which ends the loop without waiting the interval out.
    while (!wake_.wait_for(lock, interval_, [this] { return stopping_; })) {
        // Reading and dispatching run unlocked, so the destructor can set the flag meanwhile.
        lock.unlock();
        auto now = checkConnectivity();
        if (now != last) {
            last = now;
            std::weak_ptr<Listeners<std::vector<ConnectivityKind>>> weak = listeners_;
            std::weak_ptr<std::recursive_mutex> weakMutex = listenersMutex_;
            // May run after the monitor is destroyed, so it holds weak pointers and its own copy
            // of the reading.
            dispatcher_->dispatch([weak, weakMutex, now] {
                auto listeners = weak.lock();
                auto m = weakMutex.lock();
                if (!listeners || !m) return;
                std::lock_guard guard(*m);
                listeners->notify(now);
            });
        }
        lock.lock();
    }
}

}  // namespace pos
