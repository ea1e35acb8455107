/*
 * Tests the peripheral service on fakes, along its two paths. Detection lists the USB devices,
 * then adds the printers that pass a check made of a small test job and the reported states.
 * Storing compares the selected devices with the existing links by a shared key and writes only
 * the ones not linked yet. Tests fill the fakes before the call and read the recorded jobs, waits
 * and writes after it.
 */
#include "application/printing/peripheral_service.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/fake_print_server.h"
#include "support/recording_sleeper.h"

namespace pos {
namespace {

using test::FakePrintServer;

// Both fields are read at the time of the call, so a test can set them after the service was built
// on this object. A set failure wins over the devices.
class FakeUsb final : public UsbHidEnumerator {
public:
    std::vector<USBDeviceInfo> devices;
    bool fails = false;
    std::vector<USBDeviceInfo> enumerateDevices() override {
        if (fails) throw UsbHidError("no answer");
        return devices;
    }
};

// Answers link lookups with the preset links and keeps each write as its own entry, so the size of
// the stored list counts calls and not devices.
class FakePeripherals final : public LocalPeripheralRepository {
public:
    std::vector<PosPeripheralLinkDto> links;
    std::vector<std::vector<PeripheralDto>> stored;

    std::vector<int64_t> setDeviceLinkToPos(const std::vector<PeripheralDto>& peripherals,
                                            const std::string&) override {
        stored.push_back(peripherals);
        std::vector<int64_t> ids;
        // Ids count up from 100 in the order given: two devices stored in one call get 100 and
        // 101.
        for (std::size_t i = 0; i < peripherals.size(); ++i) ids.push_back(100 + static_cast<int64_t>(i));
        return ids;
    }
    std::vector<PosPeripheralLinkDto> getPosPeripheralLinkByPosId(const std::string&) override { return links; }
    std::vector<PeripheralDto> getByPosId(const std::string&) override { return {}; }
    std::vector<PeripheralDto> getMatchDevices(const std::vector<PeripheralDto>&, const std::string&) override {
        return {};
    }
    void deletePosPeripheralLink(const std::string&) override {}
};

// Entries for two interfaces of one product get the same serial, because it is made from the
// product id alone.
USBDeviceInfo usb(uint16_t vendor, uint16_t product, std::string manufacturer, std::string productString,
                  int interface = 0) {
    return USBDeviceInfo{.vendorId = vendor,
                         .productId = product,
                         .serialNumber = "SN" + std::to_string(product),
                         .manufacturerString = std::move(manufacturer),
                         .productString = std::move(productString),
                         .interfaceNumber = interface};
}

PrintDestination queue(std::string name, std::string model = "Generic / Text Only") {
    PrintDestination d;
    d.name = std::move(name);
    d.model = std::move(model);
    return d;
}

// The part of a peripheral that the detection tests compare. The defaulted equality lets whole
// lists be checked at once, order included.
struct Detected {
    std::string name;
    std::optional<std::string> manufacturer;
    std::optional<std::string> printerId;
    bool operator==(const Detected&) const = default;
};

std::vector<Detected> summary(const std::vector<PeripheralDto>& peripherals) {
    std::vector<Detected> out;
    for (const auto& p : peripherals) out.push_back({p.nameRM.value_or("<none>"), p.manufacturerRM, p.printerIdRM});
    return out;
}

// Lets a failed comparison print readable rows; "-" marks a value that is absent.
std::ostream& operator<<(std::ostream& os, const Detected& d) {
    return os << d.name << "/" << d.manufacturer.value_or("-") << "/" << d.printerId.value_or("-");
}

class PeripheralServiceTest : public ::testing::Test {
protected:
    // The fakes come before the service because members are initialised in this order, and the
    // service takes its pointers from them.
    std::shared_ptr<FakePeripherals> repository = std::make_shared<FakePeripherals>();
    std::shared_ptr<FakePrintServer> server = std::make_shared<FakePrintServer>();
    std::shared_ptr<FakeUsb> usbDevices = std::make_shared<FakeUsb>();
    std::shared_ptr<RecordingSleeper> sleeper = std::make_shared<RecordingSleeper>();
    PeripheralService service{repository, server, usbDevices, sleeper};
};

TEST_F(PeripheralServiceTest, UsbDevicesComeOncePerProductThenTheWorkingPrinters) {
    usbDevices->devices = {
        usb(0x05e0, 0x1200, "Scanner Co", "Hand Scanner", 0),
        usb(0x05e0, 0x1200, "Scanner Co", "Hand Scanner", 1),  // a second interface of the same scanner
        usb(0x1111, 0x0001, "", ""),                           // nothing to call it by: not listed
        usb(0x2222, 0x0002, "Keypad Maker", ""),               // labelled by its maker, named empty
    };
    server->destinations = {queue("Receipt"), queue("Office", "Laser 9000")};
    // A printer's id is its model, a space and its queue name, and it has no manufacturer. USB
    // devices have no printer id.
    const std::vector<Detected> expected = {
        {"Hand Scanner", "Scanner Co", std::nullopt},
        {"", "Keypad Maker", std::nullopt},
        {"Receipt", std::nullopt, "Generic / Text Only Receipt"},
        {"Office", std::nullopt, "Laser 9000 Office"},
    };
    const auto detected = service.detectPeripherals();
    EXPECT_EQ(summary(detected), expected);
    EXPECT_EQ(detected[0].productIdRM, 0x1200);
    EXPECT_EQ(detected[0].vendorIdRM, 0x05e0);
    // The serial is written in decimal: 0x1200 is 4608.
    EXPECT_EQ(detected[0].serialNumberRM, "SN4608");
}

TEST_F(PeripheralServiceTest, EachPrinterGetsOneLineFeedAsARawJobThenASecondToSettle) {
    server->destinations = {queue("Receipt"), queue("Office")};
    service.detectPeripherals();
    const auto jobs = server->jobs();
    ASSERT_EQ(jobs.size(), 2u);
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        EXPECT_TRUE(jobs[i].raw);
        EXPECT_EQ(jobs[i].bytes, "\n");
        EXPECT_EQ(jobs[i].name, jobs[i].printer);  // the job is named after its printer
    }
    EXPECT_EQ(jobs[0].printer, "Receipt");
    EXPECT_EQ(jobs[1].printer, "Office");
    // Two printers but a single wait of one second, so the wait is for the round and not for each
    // printer.
    EXPECT_EQ(sleeper->waits(), std::vector<std::chrono::milliseconds>{std::chrono::seconds(1)});
}

TEST_F(PeripheralServiceTest, APrinterThatFailsItsCheckIsLeftOutAndTheOthersStay) {
    struct Case {
        const char* name;
        void (*arrange)(FakePrintServer&);
    };
    // A printer can fail at three points: when the job is submitted, in the state it reports, or
    // in the state of the job itself. Each case breaks just one of them.
    const Case cases[] = {
        {"refuses the test job",
         [](FakePrintServer& s) { s.submitFailures["Broken"] = PrintServerError::Kind::refused; }},
        {"does not take the test job in time",
         [](FakePrintServer& s) { s.submitFailures["Broken"] = PrintServerError::Kind::timeout; }},
        {"is paused",
         [](FakePrintServer& s) {
             s.states["Broken"] = {PrinterState::Kind::stopped, {"paused"}, true};
         }},
        {"is out of paper",
         [](FakePrintServer& s) {
             // The printer still counts as processing here, so the reported reason alone rules it
             // out.
             s.states["Broken"] = {PrinterState::Kind::processing, {"media-empty-error"}, true};
         }},
        {"aborted the test job", [](FakePrintServer& s) { s.jobStatesByPrinter["Broken"] = JobState::aborted; }},
        {"holds the test job", [](FakePrintServer& s) { s.jobStatesByPrinter["Broken"] = JobState::held; }},
    };
    for (const Case& c : cases) {
        // A new server for each case keeps the failure set by one from reaching the next.
        auto fresh = std::make_shared<FakePrintServer>();
        // The broken printer is first, so the check has to carry on past it to reach the working
        // one.
        fresh->destinations = {queue("Broken"), queue("Receipt")};
        c.arrange(*fresh);
        PeripheralService detection(repository, fresh, usbDevices, sleeper);
        EXPECT_EQ(summary(detection.detectPeripherals()),
                  (std::vector<Detected>{{"Receipt", std::nullopt, "Generic / Text Only Receipt"}}))
            << c.name;
    }
}

TEST_F(PeripheralServiceTest, APrinterNamedOneNoteIsJudgedByItsStateWithoutATestJob) {
    server->destinations = {queue("OneNote for Windows 10"), queue("OneNote (Desktop)"), queue("Receipt")};
    // Stopped with no reason given, which is enough to drop it. The first queue has no state set
    // and passes on the fake's default.
    server->states["OneNote (Desktop)"] = {PrinterState::Kind::stopped, {}, true};
    EXPECT_EQ(service.getAvailablePrinters({"OneNote for Windows 10", "OneNote (Desktop)", "Receipt"}),
              (std::vector<std::string>{"OneNote for Windows 10", "Receipt"}));
    const auto jobs = server->jobs();
    // Only the third printer was sent anything, so the other two were judged without printing.
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].printer, "Receipt");
}

TEST_F(PeripheralServiceTest, WithoutAnyPrinterTheUsbDevicesAreStillAnswered) {
    usbDevices->devices = {usb(0x05e0, 0x1200, "Scanner Co", "Hand Scanner")};
    struct Case {
        const char* name;
        std::optional<PrintServerError::Kind> listFailure;
    };
    // A print server that cannot be reached counts as having no printers, unlike one that answers
    // late or badly, which is an error.
    for (const Case& c :
         {Case{"no queue", std::nullopt}, Case{"no print server", PrintServerError::Kind::unreachable}}) {
        server->listFailure = c.listFailure;
        EXPECT_EQ(summary(service.detectPeripherals()),
                  (std::vector<Detected>{{"Hand Scanner", "Scanner Co", std::nullopt}}))
            << c.name;
    }
    // Holds for both cases, as they share this server.
    EXPECT_TRUE(server->jobs().empty());
}

TEST_F(PeripheralServiceTest, APrintServerThatAnswersLateOrNonsenseIsAnErrorNotAnEmptyList) {
    usbDevices->devices = {usb(0x05e0, 0x1200, "Scanner Co", "Hand Scanner")};
    // The USB device could be listed, yet the whole detection must throw: a list without printers
    // would wrongly suggest that there are none.
    for (const auto kind : {PrintServerError::Kind::timeout, PrintServerError::Kind::badAnswer}) {
        server->listFailure = kind;
        EXPECT_THROW(service.detectPeripherals(), PrintServerError);
    }
}

TEST_F(PeripheralServiceTest, AUsbListThatCannotBeReadIsAnError) {
    usbDevices->fails = true;
    // A printer is there to be found, so the error is not just the result of having nothing to
    // list.
    server->destinations = {queue("Receipt")};
    EXPECT_THROW(service.detectPeripherals(), UsbHidError);
}

TEST_F(PeripheralServiceTest, OnlySelectedDevicesNotLinkedYetAreStored) {
    // One link of each sort: the scanner is known by its product and vendor numbers, the printer
    // by its printer id. Neither carries a device name, so names play no part in the match.
    repository->links = {
        PosPeripheralLinkDto{.peripheralIdRM = 1, .posIdRM = "pos", .productIdRM = 0x1200, .vendorIdRM = 0x05e0},
        PosPeripheralLinkDto{.peripheralIdRM = 2, .posIdRM = "pos", .printerIdRM = "Generic Receipt"},
    };
    const PeripheralDto linkedScanner{.nameRM = "Hand Scanner", .productIdRM = 0x1200, .vendorIdRM = 0x05e0};
    const PeripheralDto linkedPrinter{.nameRM = "Receipt", .printerIdRM = "Generic Receipt"};
    const PeripheralDto newKeypad{.nameRM = "Keypad", .productIdRM = 0x0002, .vendorIdRM = 0x2222};
    // Same vendor as the linked scanner and a product number one higher, so a match on the vendor
    // alone would wrongly leave it out.
    const PeripheralDto otherScannerModel{.nameRM = "Hand Scanner 2", .productIdRM = 0x1201, .vendorIdRM = 0x05e0};

    // Linked and new devices alternate, which shows that the new ones keep their order: the keypad
    // gets 100 and the other scanner 101.
    EXPECT_EQ(service.setPeripherals({linkedScanner, newKeypad, linkedPrinter, otherScannerModel}, "pos"),
              (std::vector<int64_t>{100, 101}));
    // Both new devices go to the repository in one call.
    ASSERT_EQ(repository->stored.size(), 1u);
    ASSERT_EQ(repository->stored[0].size(), 2u);
    EXPECT_EQ(repository->stored[0][0].nameRM, "Keypad");
    EXPECT_EQ(repository->stored[0][1].nameRM, "Hand Scanner 2");

    // Everything linked already: nothing is written, no link is new.
    EXPECT_TRUE(service.setPeripherals({linkedScanner, linkedPrinter}, "pos").empty());
    // Passing even an empty list to the repository would have made this 2.
    EXPECT_EQ(repository->stored.size(), 1u);
}

TEST(PeripheralLinkKeyTest, APeripheralAndItsLinkShareTheirKey) {
    const PeripheralDto usbDevice{.productIdRM = 7, .vendorIdRM = 9};
    const PosPeripheralLinkDto usbLink{.productIdRM = 7, .vendorIdRM = 9};
    const PeripheralDto printer{.printerIdRM = "Generic / Text Only Receipt"};
    const PosPeripheralLinkDto printerLink{.printerIdRM = "Generic / Text Only Receipt"};
    EXPECT_EQ(PeripheralService::linkKey(usbDevice), PeripheralService::linkKey(usbLink));
    EXPECT_EQ(PeripheralService::linkKey(printer), PeripheralService::linkKey(printerLink));
    // The key joins the printer id and the two numbers with "_", and a number that is missing
    // counts as -1.
    EXPECT_EQ(PeripheralService::linkKey(printer), "Generic / Text Only Receipt_-1_-1");
    // Product 7 of vendor 9 and product 9 of vendor 7 are different devices, so each number must
    // keep its own place in the key.
    EXPECT_NE(PeripheralService::linkKey(usbDevice),
              PeripheralService::linkKey(PeripheralDto{.productIdRM = 9, .vendorIdRM = 7}));
}

}  // namespace
}  // namespace pos
