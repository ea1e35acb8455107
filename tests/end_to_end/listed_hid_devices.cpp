// Preloaded into the register by the end-to-end test, in place of the USB HID
// library's enumeration: the devices "attached" are the lines of the file
// named by POS_LISTED_HID_DEVICES, one device a line:
//   vendor-id product-id serial manufacturer|product
// (ids in hexadecimal). A missing or unreadable file lists no device.
#include <hidapi/hidapi.h>

#include <cstdlib>
#include <cwchar>
#include <fstream>
#include <sstream>
#include <string>

namespace {

wchar_t* wide(const std::string& text) {
    const std::size_t length = text.size() + 1;
    auto* out = static_cast<wchar_t*>(std::calloc(length, sizeof(wchar_t)));
    if (out == nullptr) return nullptr;
    std::mbstowcs(out, text.c_str(), length);
    return out;
}

hid_device_info* entryOf(const std::string& line) {
    std::istringstream fields(line);
    std::string vendor;
    std::string product;
    std::string serial;
    if (!(fields >> vendor >> product >> serial)) return nullptr;
    std::string names;
    std::getline(fields >> std::ws, names);
    const std::size_t bar = names.find('|');
    auto* entry = static_cast<hid_device_info*>(std::calloc(1, sizeof(hid_device_info)));
    if (entry == nullptr) return nullptr;
    entry->path = static_cast<char*>(std::calloc(1, 1));
    entry->vendor_id = static_cast<unsigned short>(std::stoul(vendor, nullptr, 16));
    entry->product_id = static_cast<unsigned short>(std::stoul(product, nullptr, 16));
    entry->serial_number = wide(serial);
    entry->manufacturer_string = wide(names.substr(0, bar));
    entry->product_string = wide(bar == std::string::npos ? std::string() : names.substr(bar + 1));
    return entry;
}

}  // namespace

extern "C" {

int hid_init() { return 0; }

int hid_exit() { return 0; }

hid_device_info* hid_enumerate(unsigned short, unsigned short) {
    const char* file = std::getenv("POS_LISTED_HID_DEVICES");
    if (file == nullptr) return nullptr;
    std::ifstream in(file);
    hid_device_info* first = nullptr;
    hid_device_info** next = &first;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        try {
            if (hid_device_info* entry = entryOf(line)) {
                *next = entry;
                next = &entry->next;
            }
        } catch (const std::exception&) {
            // A line whose ids do not read is no device.
        }
    }
    return first;
}

void hid_free_enumeration(hid_device_info* devices) {
    while (devices != nullptr) {
        hid_device_info* after = devices->next;
        std::free(devices->path);
        std::free(devices->serial_number);
        std::free(devices->manufacturer_string);
        std::free(devices->product_string);
        std::free(devices);
        devices = after;
    }
}

}  // extern "C"
