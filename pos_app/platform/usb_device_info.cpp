/*
 * Builds the multi-line text form of one HID interface record, labelling each field.
 */
#include "platform/usb_device_info.h"

namespace pos {

std::string USBDeviceInfo::toString() const {
    // Numbers come out in decimal, not the usual hex of USB ids: a vendorId of 0x1234 reads 4660.
    return "USB Device Info\nvendorId: " + std::to_string(vendorId) + "\nproductId: " + std::to_string(productId) +
           "\nserialNumber: " + serialNumber + "\nreleaseNumber: " + std::to_string(releaseNumber) +
           "\nmanufacturerString: " + manufacturerString + "\nproductString: " + productString +
           "\nusagePage: " + std::to_string(usagePage) + "\nusage: " + std::to_string(usage) +
           "\ninterfaceNumber: " + std::to_string(interfaceNumber) + "\n    ";
}

}  // namespace pos
