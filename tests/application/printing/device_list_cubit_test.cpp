/*
 * Drives the device list's state holder through detections whose answers and time limits the test
 * controls. detect() reports the detecting state at once, the devices are read on the worker, and
 * the result comes back through the loop, both of which settle() runs to the end. Time limits are
 * only collected, so a test can fire one before, between or after the answers. Each state change
 * is also kept in order in a list, for checks on what was shown in passing.
 */
#include "application/printing/device_list_cubit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "generated/s.h"
#include "platform/print_worker.h"
#include "platform/sleeper.h"
#include "support/fake_print_server.h"
#include "support/held_usb_devices.h"
#include "support/test_loop.h"

namespace pos {
namespace {

using DevicePhase = DeviceListState::Phase;

const std::string kNotAnswering = "The devices are not answering.\nCheck their connections and try again.";

// The vendor is the same throughout; the product number tells devices apart and goes into the
// serial, so product 2 has "SN2".
USBDeviceInfo usbDevice(uint16_t product, std::string name) {
    return USBDeviceInfo{.vendorId = 0x05e0,
                         .productId = product,
                         .serialNumber = "SN" + std::to_string(product),
                         .manufacturerString = "Scanner Co",
                         .productString = std::move(name),
                         .interfaceNumber = 0};
}

// The list's holder over devices the test holds and answers, a print worker
// and a loop of the test's; the time limit fires when the test says.
class DeviceListCubitTest : public ::testing::Test {
public:
    void SetUp() override { S::load(Locale{"en", {}, {}}); }

    // A device without a name gives an empty string instead of being skipped, so the result has
    // one entry per listed device.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& device : cubit.state().devices) out.push_back(device.nameRM.value_or(""));
        return out;
    }
    // A failed ASSERT_TRUE leaves only this helper; the calling test is marked failed but runs on.
    void settle() { ASSERT_TRUE(loop->settle(*worker)); }
    // The time limit of the detection asked for `n`-th (from 0) runs out.
    void timeOut(std::size_t n) { limits.at(n)(); }

    std::shared_ptr<test::HeldUsbDevices> usbDevices = std::make_shared<test::HeldUsbDevices>();
    std::shared_ptr<test::FakePrintServer> server = std::make_shared<test::FakePrintServer>();
    std::shared_ptr<PrintWorker> worker = std::make_shared<PrintWorker>();
    std::shared_ptr<test::TestLoop> loop = std::make_shared<test::TestLoop>();
    // Declared before the cubit because its callback writes to both lists: members are made in
    // this order and destroyed in reverse, so the lists outlive it.
    std::vector<std::chrono::milliseconds> waits;
    std::vector<std::function<void()>> limits;
    // Detection needs no stored links, so the repository is null. A test that links devices would
    // have to pass one.
    DeviceListCubit cubit{
        std::make_shared<PeripheralService>(nullptr, server, usbDevices, std::make_shared<RecordingSleeper>()),
        BackgroundCalls(worker, loop), [this](std::chrono::milliseconds wait, std::function<void()> then) {
            waits.push_back(wait);
            limits.push_back(std::move(then));
        }};
    // Must stay above the subscription, whose callback adds to it.
    std::vector<DeviceListState> seen;
    Subscription listening = cubit.listen([this](const DeviceListState& state) { seen.push_back(state); });
};

TEST_F(DeviceListCubitTest, ADetectionListsTheDevicesOrSaysItFailed) {
    struct Case {
        const char* name;
        std::function<void(DeviceListCubitTest&)> arrange;
        DevicePhase phase;
        std::vector<std::string> devices;
        std::string failure;
    };
    // Failures fall into two messages. A print server timeout and UsbHidNotAnswering ask the user
    // to check the connections; a refusal and a plain UsbHidError give the general text. In every
    // failed case the device list stays empty, even when the USB devices could be read.
    const Case cases[] = {
        {"listed", [](DeviceListCubitTest&) {}, DevicePhase::listed, {"Hand Scanner", "Keypad"}, ""},
        {"the print server does not answer",
         [](DeviceListCubitTest& t) { t.server->listFailure = PrintServerError::Kind::timeout; },
         DevicePhase::failed,
         {},
         kNotAnswering},
        {"the print server refuses",
         [](DeviceListCubitTest& t) { t.server->listFailure = PrintServerError::Kind::refused; },
         DevicePhase::failed,
         {},
         "Error occurred"},
        {"the USB devices do not answer, or still have not answered the last detection",
         [](DeviceListCubitTest& t) {
             t.usbDevices->fail(std::make_exception_ptr(UsbHidNotAnswering("listing the USB HID devices")));
         },
         DevicePhase::failed,
         {},
         kNotAnswering},
        {"the USB library cannot be set up",
         [](DeviceListCubitTest& t) {
             t.usbDevices->fail(std::make_exception_ptr(UsbHidError("the USB HID library cannot be set up")));
         },
         DevicePhase::failed,
         {},
         "Error occurred"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one fixture, so what the last case set to fail is cleared before the
        // next one is arranged.
        server->listFailure.reset();
        usbDevices->fail(nullptr);
        c.arrange(*this);
        usbDevices->answer({{usbDevice(1, "Hand Scanner"), usbDevice(2, "Keypad")}});
        // Drops the states of the previous case, so the single state expected after detect() is
        // the detecting one of this run.
        seen.clear();
        cubit.detect();
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].phase, DevicePhase::detecting) << "at once, before the devices answer";
        EXPECT_TRUE(seen[0].devices.empty());
        settle();
        EXPECT_EQ(cubit.state().phase, c.phase);
        EXPECT_EQ(names(), c.devices);
        EXPECT_EQ(cubit.state().failure, c.failure);
        // The waits pile up over the cases; the last one belongs to this detection.
        EXPECT_EQ(waits.back(), DeviceListCubit::kDetectionLimit);
    }
}

TEST_F(DeviceListCubitTest, ADetectionThatDoesNotAnswerInTimeFailsAndItsLateAnswerIsDropped) {
    usbDevices->answer({{usbDevice(1, "Hand Scanner")}});
    // Keeps the answer back, so the time limit is sure to run out first.
    usbDevices->hold();
    cubit.detect();
    ASSERT_EQ(limits.size(), 1u);
    timeOut(0);
    EXPECT_EQ(cubit.state().phase, DevicePhase::failed);
    EXPECT_EQ(cubit.state().failure, kNotAnswering);

    // The answer has to arrive after the failure for the next checks to mean anything; without
    // these two calls they would pass with nothing to drop.
    usbDevices->release();
    settle();
    EXPECT_EQ(cubit.state().phase, DevicePhase::failed) << "the late answer is dropped";
    EXPECT_TRUE(cubit.state().devices.empty());
}

TEST_F(DeviceListCubitTest, ANewDetectionLetsTheRunningOneGoAndOnlyItsOwnListIsShown) {
    // The two answers differ in name, so the name listed at the end tells which detection it came
    // from.
    usbDevices->answer({{usbDevice(1, "Old Scanner")}, {usbDevice(2, "New Scanner")}});
    usbDevices->hold();
    cubit.detect();
    // Saved now, because the second detect() replaces the state that carries this number.
    const int first = cubit.state().detection;
    cubit.detect();
    EXPECT_EQ(cubit.state().phase, DevicePhase::detecting);
    EXPECT_NE(cubit.state().detection, first);
    ASSERT_EQ(limits.size(), 2u) << "the new one starts now, its time limit with it";
    timeOut(0);
    EXPECT_EQ(cubit.state().phase, DevicePhase::detecting) << "the time limit of the one let go changes nothing";

    usbDevices->release();
    settle();
    EXPECT_EQ(cubit.state().phase, DevicePhase::listed);
    EXPECT_EQ(names(), std::vector<std::string>{"New Scanner"});
    // The list was not cleared in this test, so it covers every state since the fixture was made,
    // including any shown only briefly.
    for (const auto& state : seen) {
        EXPECT_FALSE(state.phase == DevicePhase::listed && state.detection == first) << "the old list is never shown";
    }
    // The collected limit can still be fired after the answer, and must then leave the list as it
    // is.
    timeOut(1);
    EXPECT_EQ(cubit.state().phase, DevicePhase::listed) << "a detection that answered is not timed out";
}

}  // namespace
}  // namespace pos
