#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "domain/dtos/peripheral_dto.h"
#include "domain/dtos/pos_peripheral_link_dto.h"
#include "domain/repositories/local_peripheral_repository.h"
#include "platform/print_server.h"
#include "platform/sleeper.h"
#include "platform/usb_hid_enumerator.h"

namespace pos {

// The devices attached to the register: USB HID devices and the printers
// that really print, and the register's stored choice among them.
// Synchronous; callers run it off the UI thread.
class PeripheralService {
public:
    static constexpr std::chrono::milliseconds kSettleTime{1'000};

    PeripheralService(std::shared_ptr<LocalPeripheralRepository> repository, std::shared_ptr<PrintServer> printServer,
                      std::shared_ptr<UsbHidEnumerator> usb, std::shared_ptr<Sleeper> sleeper)
        : repository_(std::move(repository)),
          printServer_(std::move(printServer)),
          usb_(std::move(usb)),
          sleeper_(std::move(sleeper)) {}

    // The USB devices (one per product), then the working printers. With no
    // printer, or no print server on the machine, the USB devices alone; a
    // printer that fails its test job is left out. Throws UsbHidError when
    // the USB devices cannot be listed and PrintServerError when the print
    // server does not answer in time or answers nonsense.
    std::vector<PeripheralDto> detectPeripherals();

    // Stores the selected devices that are not linked to the register yet and
    // answers the ids of the new links.
    std::vector<int64_t> setPeripherals(const std::vector<PeripheralDto>& selected, const std::string& posId);
    std::vector<PeripheralDto> getPeripherals(const std::string& posId);
    // The key of each of the register's links (linkKey), one per stored link.
    std::vector<std::string> linkKeys(const std::string& posId);
    // The register's linked devices that are among `detected`.
    std::vector<PeripheralDto> match(const std::vector<PeripheralDto>& detected, const std::string& posId);
    void deletePosPeripheralLink(const std::string& posId);

    // Among `names`, those that take a one-line raw test job and, a moment
    // later, show no error state for the printer or the job, in the server's
    // order. Printers named "OneNote..." get no test job and are judged by
    // their state alone.
    std::vector<std::string> getAvailablePrinters(const std::vector<std::string>& names);

    // Printer id, product id and vendor id joined by "_"; what a peripheral
    // and a link to it share.
    static std::string linkKey(const PeripheralDto& peripheral);
    static std::string linkKey(const PosPeripheralLinkDto& link);

private:
    std::vector<PeripheralDto> detectPrinters();

    std::shared_ptr<LocalPeripheralRepository> repository_;
    std::shared_ptr<PrintServer> printServer_;
    std::shared_ptr<UsbHidEnumerator> usb_;
    std::shared_ptr<Sleeper> sleeper_;
};

}  // namespace pos
