/*
 * Lists the attached USB HID devices through hidapi and copies the library's linked list into
 * plain values. A listing runs under a time limit: it binds the library's functions on first use,
 * sets the library up once, fetches the list, converts it and frees it. Failures to load or set up
 * the library surface as UsbHidError, a listing that outlasts its limit as UsbHidNotAnswering.
 */
#include "platform/hidapi_usb_hid_enumerator.h"

#include <hidapi/hidapi.h>

#include <memory>
#include <mutex>

#include "platform/shared_library.h"

namespace pos {
namespace {

// The USB HID library is opened on the first listing, not at start
// (platform/shared_library.h).
struct HidFunctions {
    decltype(&::hid_init) init = nullptr;
    decltype(&::hid_enumerate) enumerate = nullptr;
    decltype(&::hid_free_enumeration) freeEnumeration = nullptr;
};

const HidFunctions& hid() {
    return boundOnce<HidFunctions>(
        POS_HIDAPI_SONAME,
        [](const SharedLibrary& library, HidFunctions& bound) {
            library.bind(bound.init, "hid_init");
            library.bind(bound.enumerate, "hid_enumerate");
            library.bind(bound.freeEnumeration, "hid_free_enumeration");
        },
        [](const SharedLibraryError& e) { return UsbHidError(e.what()); });
}

// Gives the list back to hidapi, which allocated it, even when copying the entries throws.
struct EnumerationDeleter {
    void operator()(hid_device_info* first) const { hid().freeEnumeration(first); }
};

// Appends one code point in one to four bytes; U+20AC, for instance, becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t c) {
    // Lone surrogates and values past the Unicode range have no valid UTF-8 form, so they are
    // replaced before the length is chosen.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string HidapiUsbHidEnumerator::fromWide(const wchar_t* text) {
    std::string out;
    if (text == nullptr) return out;
    // Counts up to the cap, so a text without a terminator is not read past kMaxTextUnits.
    std::size_t n = 0;
    while (n < kMaxTextUnits && text[n] != 0) ++n;
    for (std::size_t i = 0; i < n; ++i) {
        // Where wchar_t is signed, a negative unit turns into a huge value here and ends up as
        // U+FFFD.
        auto unit = static_cast<char32_t>(text[i]);
        if constexpr (sizeof(wchar_t) == 2) {
            // UTF-16 where wchar_t is 16 bits wide: join a surrogate pair.
            if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < n) {
                const auto low = static_cast<char32_t>(text[i + 1]);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    // Each half carries ten bits above 0x10000: D83D and DE00 give 0x10000 +
                    // 0xF400 + 0x200, which is U+1F600. A high half without its partner, also one
                    // cut off by the cap, falls through and is replaced.
                    unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                    ++i;
                }
            }
        }
        appendUtf8(out, unit);
    }
    return out;
}

std::vector<USBDeviceInfo> HidapiUsbHidEnumerator::toDeviceList(const hid_device_info* first) {
    std::vector<USBDeviceInfo> devices;
    // The count is bounded too, so a list that is very long or loops back on itself still ends.
    for (const hid_device_info* entry = first; entry != nullptr && devices.size() < kMaxDevices; entry = entry->next) {
        devices.push_back(USBDeviceInfo{.vendorId = entry->vendor_id,
                                        .productId = entry->product_id,
                                        .serialNumber = fromWide(entry->serial_number),
                                        .releaseNumber = entry->release_number,
                                        .manufacturerString = fromWide(entry->manufacturer_string),
                                        .productString = fromWide(entry->product_string),
                                        .usagePage = entry->usage_page,
                                        .usage = entry->usage,
                                        .interfaceNumber = entry->interface_number});
    }
    return devices;
}

std::vector<USBDeviceInfo> HidapiUsbHidEnumerator::enumerateDevices() {
    // Captures nothing, so a run that outlives its time limit holds no reference to this
    // enumerator.
    auto work = []() {
        // hid_enumerate would set the library up itself, but not safely from
        // two threads at once.
        static std::once_flag once;
        static int setUp = -1;
        // A failed set-up is remembered and every later listing throws. If hid() itself throws,
        // call_once does not count the attempt, and the next listing tries again.
        std::call_once(once, [] { setUp = hid().init(); });
        if (setUp != 0) throw UsbHidError("the USB HID library cannot be set up");
        // Zero for vendor and product matches every device.
        std::unique_ptr<hid_device_info, EnumerationDeleter> list(hid().enumerate(0, 0));
        return toDeviceList(list.get());
    };
    try {
        return calls_.call(limit_, work, "listing the USB HID devices");
    } catch (const TimeLimitExceeded& e) {
        throw UsbHidNotAnswering(e.what());
    }
}

}  // namespace pos
