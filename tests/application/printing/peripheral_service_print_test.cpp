#include "application/printing/peripheral_service.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/cups_print_server.h"
#include "support/private_print_server.h"
#include "support/recording_sleeper.h"

namespace pos {
namespace {

using test::PrivatePrintServer;
using test::RawListener;

// Detection gets no help from stored links here: every read is empty and every write does nothing.
class NoLinks final : public LocalPeripheralRepository {
public:
    std::vector<int64_t> setDeviceLinkToPos(const std::vector<PeripheralDto>&, const std::string&) override {
        return {};
    }
    std::vector<PosPeripheralLinkDto> getPosPeripheralLinkByPosId(const std::string&) override { return {}; }
    std::vector<PeripheralDto> getByPosId(const std::string&) override { return {}; }
    std::vector<PeripheralDto> getMatchDevices(const std::vector<PeripheralDto>&, const std::string&) override {
        return {};
    }
    void deletePosPeripheralLink(const std::string&) override {}
};

// One constant device, so its name leads each expected list whatever the print queues do.
class OneScanner final : public UsbHidEnumerator {
public:
    std::vector<USBDeviceInfo> enumerateDevices() override {
        return {USBDeviceInfo{.vendorId = 0x05e0,
                              .productId = 0x1200,
                              .serialNumber = "S1",
                              .manufacturerString = "Scanner Co",
                              .productString = "Hand Scanner"}};
    }
};

class PeripheralDetectionPrintTest : public ::testing::Test {
protected:
    // Service and print server client are made anew for each call, and detection runs inside it,
    // so queues must be added beforehand.
    std::vector<std::string> detectedNames() {
        // The states are read at once: a paused or closed queue says so from the start.
        PeripheralService service(std::make_shared<NoLinks>(), std::make_shared<CupsPrintServer>(printServer.options()),
                                  std::make_shared<OneScanner>(), std::make_shared<RecordingSleeper>());
        std::vector<std::string> names;
        for (const auto& p : service.detectPeripherals()) names.push_back(p.nameRM.value_or(""));
        return names;
    }

    PrivatePrintServer printServer;
};

TEST_F(PeripheralDetectionPrintTest, OnlyThePrinterThatTakesItsTestJobIsAnswered) {
    RawListener working, paused, closed;
    printServer.addQueue({"Receipt", working.uri()});
    // Paused sets the last flag and Closed clears the one before it; either alone keeps a queue
    // out of the answer.
    printServer.addQueue({"Paused", paused.uri(), true, true});
    printServer.addQueue({"Closed", closed.uri(), false});

    EXPECT_EQ(detectedNames(), (std::vector<std::string>{"Hand Scanner", "Receipt"}));
    // Waits for the job to come through the server; the test job is a single line feed. The closed
    // queue is counted after that, without waiting.
    EXPECT_EQ(working.waitForJob(), "\n");
    EXPECT_EQ(closed.jobsSoFar(), 0u);
}

TEST_F(PeripheralDetectionPrintTest, WithNoQueueAtAllTheUsbDevicesAreAnsweredAlone) {
    // A running server without queues is a normal answer, not an error.
    EXPECT_EQ(detectedNames(), std::vector<std::string>{"Hand Scanner"});
}

}  // namespace
}  // namespace pos
