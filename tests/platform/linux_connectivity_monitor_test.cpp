/*
 * Points the connectivity monitor at a temporary folder laid out like the kernel's network
 * interface directory. One test compares a direct query with the interfaces written there; the
 * other rewrites an interface while the monitor is watching and waits for its callback, which may
 * arrive on another thread.
 */
#include "platform/linux_connectivity_monitor.h"

#include <condition_variable>
#include <fstream>
#include <mutex>

#include <gtest/gtest.h>

#include "support/inline_dispatcher.h"
#include "support/patience.h"
#include "support/temp_folder.h"

namespace pos {
namespace {

using namespace std::chrono_literals;
using K = ConnectivityKind;

// A stand-in for /sys/class/net.
struct FakeSysfs {
    test::TempFolder folder;

    // Adding a name again overwrites its files, which is how a test changes the state of an
    // interface. The wireless folder is what tells wlan0 from eth0, as both have type 1.
    void add(const std::string& name, const std::string& type, const std::string& operstate, const std::string& carrier,
             bool wireless = false) {
        const auto dir = folder / name;
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "type") << type << "\n";
        std::ofstream(dir / "operstate") << operstate << "\n";
        std::ofstream(dir / "carrier") << carrier << "\n";
        if (wireless) std::filesystem::create_directories(dir / "wireless");
    }
};

TEST(LinuxConnectivityMonitor, ReadsTheInterfacesThatCarryTraffic) {
    struct Case {
        const char* name;
        std::function<void(FakeSysfs&)> setUp;
        std::vector<K> kinds;
    };
    const Case cases[] = {
        {"loopback only", [](FakeSysfs& s) { s.add("lo", "772", "unknown", "1"); }, {K::none}},
        {"cable plugged", [](FakeSysfs& s) { s.add("eth0", "1", "up", "1"); }, {K::ethernet}},
        {"cable unplugged", [](FakeSysfs& s) { s.add("eth0", "1", "down", "0"); }, {K::none}},
        {"wifi and a tunnel",
         [](FakeSysfs& s) {
             s.add("wlan0", "1", "up", "1", true);
             // Counts as carrying traffic although its state is unknown; the loopback case has the
             // same state and carrier and is left out.
             s.add("tun0", "65534", "unknown", "1");
         },
         {K::other, K::wifi}},
        {"no interfaces", [](FakeSysfs&) {}, {K::none}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSysfs sysfs;
        c.setUp(sysfs);
        // The one-hour interval keeps periodic checks out of the way, so the direct query alone is
        // tested.
        LinuxConnectivityMonitor monitor(std::make_shared<InlineDispatcher>(), sysfs.folder.path(), 1h);
        EXPECT_EQ(monitor.checkConnectivity(), c.kinds);
    }
}

TEST(LinuxConnectivityMonitor, ReportsAChangeOfTheInterfaceList) {
    FakeSysfs sysfs;
    sysfs.add("eth0", "1", "up", "1");
    LinuxConnectivityMonitor monitor(std::make_shared<InlineDispatcher>(), sysfs.folder.path(), 10ms);
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::vector<K>> seen;
    // Declared after the mutex, condition and list that its callback uses, so the subscription is
    // destroyed before them.
    auto sub = monitor.onConnectivityChanged([&](const std::vector<K>& kinds) {
        std::lock_guard lock(mutex);
        seen.push_back(kinds);
        changed.notify_all();
    });

    sysfs.add("eth0", "1", "down", "0");

    std::unique_lock lock(mutex);
    // The predicate is tested before waiting, so a change reported earlier is not missed.
    ASSERT_TRUE(changed.wait_for(lock, test::kPatience, [&] { return !seen.empty(); }));
    EXPECT_EQ(seen.front(), std::vector<K>{K::none});
}

}  // namespace
}  // namespace pos
