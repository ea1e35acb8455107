/*
 * Finds the USB devices and working printers attached to a register and keeps the register's
 * stored links to them. Detection puts the USB list first and adds the printers that pass a test;
 * the stored side goes through the repository, where devices and links are compared by a text key
 * built alike for both. The test submits one small job per printer, waits once, then lists the
 * printers again, so its verdict rests on states read after the jobs. Both the printer's and its
 * job's status must then be zero.
 */
#include "application/printing/peripheral_service.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "application/printing/printer_ids.h"
#include "application/printing/printer_names.h"
#include "application/printing/raw_printer.h"
#include "platform/debug_log.h"

namespace pos {
namespace {

// Fills the printer id's place in a key when there is none: product 12 of vendor 34 without a
// printer id gives "null_12_34".
constexpr const char* kNoPrinterId = "null";

std::string keyOf(const std::optional<std::string>& printerId, int64_t productId, int64_t vendorId) {
    return printerId.value_or(kNoPrinterId) + "_" + std::to_string(productId) + "_" + std::to_string(vendorId);
}

bool isOneNote(const std::string& name) { return name.rfind("OneNote", 0) == 0; }

// Keeps one entry per label, which is the product text or, where that is empty, the manufacturer
// text. Labels keep the order in which they are first seen, so two scanners with the same product
// text but different serial numbers give one entry.
std::vector<PeripheralDto> usbPeripherals(const std::vector<USBDeviceInfo>& devices) {
    std::vector<std::string> labels;
    for (const auto& device : devices) {
        // With neither text there is no label to list the device under.
        if (device.manufacturerString.empty() && device.productString.empty()) continue;
        const std::string& label = device.productString.empty() ? device.manufacturerString : device.productString;
        if (std::find(labels.begin(), labels.end(), label) == labels.end()) labels.push_back(label);
    }
    std::vector<PeripheralDto> peripherals;
    for (const auto& label : labels) {
        // Each label was taken from a device in this same list, so the search finds one and the
        // result can be dereferenced without a check.
        const auto device = std::find_if(devices.begin(), devices.end(), [&](const USBDeviceInfo& d) {
            return d.productString == label || d.manufacturerString == label;
        });
        peripherals.push_back(PeripheralDto{.manufacturerRM = device->manufacturerString,
                                            .nameRM = device->productString,
                                            .productIdRM = device->productId,
                                            .serialNumberRM = device->serialNumber,
                                            .vendorIdRM = device->vendorId});
    }
    return peripherals;
}

}  // namespace

// A missing product or vendor id counts as -1, so a printer with id "A B" and no USB ids gets the
// key "A B_-1_-1".
std::string PeripheralService::linkKey(const PeripheralDto& peripheral) {
    return keyOf(peripheral.printerIdRM, peripheral.productIdRM.value_or(-1), peripheral.vendorIdRM.value_or(-1));
}

std::string PeripheralService::linkKey(const PosPeripheralLinkDto& link) {
    return keyOf(link.printerIdRM, link.productIdRM, link.vendorIdRM);
}

std::vector<PeripheralDto> PeripheralService::detectPeripherals() {
    const auto devices = usb_->enumerateDevices();
    for (const auto& device : devices) debugLog()->debug("{}", device.toString());
    auto peripherals = usbPeripherals(devices);
    // The printers are appended only after detectPrinters has returned, so a failure inside it
    // leaves the USB entries complete.
    try {
        auto printers = detectPrinters();
        peripherals.insert(peripherals.end(), printers.begin(), printers.end());
    } catch (const PrintServerError& e) {
        // A machine without a print server has no printer; anything else
        // about the server is the caller's to see.
        if (e.kind() != PrintServerError::Kind::unreachable) throw;
        debugLog()->warn("detectPeripherals: no print server, USB devices only: {}", e.what());
    }
    return peripherals;
}

// Tests the listed names, then walks a second listing to attach the ids. A printer that vanished
// during the test drops out, and one that appeared meanwhile is skipped because it was not tested.
std::vector<PeripheralDto> PeripheralService::detectPrinters() {
    const PrinterIds ids(printServer_);
    std::vector<std::string> names;
    for (const auto& [name, id] : ids.all()) names.push_back(name);
    if (names.empty()) return {};
    const auto working = getAvailablePrinters(names);
    std::vector<PeripheralDto> printers;
    for (const auto& [name, id] : ids.all()) {
        if (std::find(working.begin(), working.end(), name) == working.end()) continue;
        printers.push_back(PeripheralDto{.nameRM = name, .printerIdRM = id});
    }
    return printers;
}

std::vector<std::string> PeripheralService::getAvailablePrinters(const std::vector<std::string>& names) {
    // Without names there is nothing to wait for, so the settle time is not spent.
    if (names.empty()) return {};
    std::map<std::string, int> testJobs;
    std::set<std::string> failed;
    // One after the other, as a spooler that is asked twice at once may
    // answer the second late.
    for (const auto& name : names) {
        if (isOneNote(name)) continue;
        const RawPrinter printer(printServer_, name);
        debugLog()->debug("rawPrinter {}", printer.toString());
        try {
            // The job is a lone line feed. Its id is kept so that the second pass can ask what
            // became of it.
            if (const auto job = printer.printLines({"\n"})) testJobs[name] = *job;
        } catch (const PrintServerError& e) {
            debugLog()->warn("printer {} refused its test job: {}", name, e.what());
            // A failure here, even a server that does not answer, rules out this printer alone;
            // the loop goes on with the next name.
            failed.insert(name);
        }
    }
    // One pause serves all the jobs, so three printers cost the same 1000 ms as one. Without it
    // the job states would be read right after submission, when a job still pending counts as no
    // error.
    sleeper_->sleep(kSettleTime);

    std::vector<std::string> available;
    for (const auto& printer : PrinterNames(printServer_).all()) {
        if (std::find(names.begin(), names.end(), printer.name) == names.end() || failed.count(printer.name) > 0) {
            continue;
        }
        uint32_t status = printer.status;
        if (const auto job = testJobs.find(printer.name); job != testJobs.end()) {
            try {
                // The job's bits are added to the printer's own: a paused printer (0x1) whose job
                // was aborted (0x2) ends at 3, and either bit alone is enough to leave it out.
                status |= PrinterStatus::statusWord(printServer_->jobState(job->second));
            } catch (const PrintServerError& e) {
                debugLog()->warn("the test job of {} cannot be read: {}", printer.name, e.what());
                // A job whose state is unknown counts as failed, so its printer is not reported as
                // working on the strength of its own state alone.
                status |= PrinterStatus::kError;
            }
        }
        debugLog()->debug("Printer Status: {} {}", printer.name, status);
        if (status == 0) available.push_back(printer.name);
    }
    return available;
}

std::vector<int64_t> PeripheralService::setPeripherals(const std::vector<PeripheralDto>& selected,
                                                       const std::string& posId) {
    std::string ids;
    for (const auto& peripheral : selected) ids += (ids.empty() ? "" : ", ") + peripheral.printerIdRM.value_or("");
    debugLog()->debug("setPeripherals: [{}]", ids);

    std::set<std::string> linked;
    for (const auto& link : repository_->getPosPeripheralLinkByPosId(posId)) linked.insert(linkKey(link));
    std::vector<PeripheralDto> fresh;
    for (const auto& peripheral : selected) {
        if (linked.count(linkKey(peripheral)) == 0) fresh.push_back(peripheral);
    }
    // When every selected device is linked already, nothing is written and no new ids are
    // answered.
    if (fresh.empty()) return {};
    return repository_->setDeviceLinkToPos(fresh, posId);
}

std::vector<PeripheralDto> PeripheralService::getPeripherals(const std::string& posId) {
    return repository_->getByPosId(posId);
}

std::vector<std::string> PeripheralService::linkKeys(const std::string& posId) {
    std::vector<std::string> keys;
    for (const auto& link : repository_->getPosPeripheralLinkByPosId(posId)) keys.push_back(linkKey(link));
    return keys;
}

std::vector<PeripheralDto> PeripheralService::match(const std::vector<PeripheralDto>& detected,
                                                    const std::string& posId) {
    return repository_->getMatchDevices(detected, posId);
}

void PeripheralService::deletePosPeripheralLink(const std::string& posId) {
    repository_->deletePosPeripheralLink(posId);
}

}  // namespace pos
