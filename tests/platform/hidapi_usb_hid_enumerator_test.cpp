/*
 * Feeds hand-built hidapi lists and wide strings to the enumerator's static conversions, so field
 * mapping, the device limit and UTF-8 conversion are checked without hardware. One last test asks
 * the real machine and accepts whatever it answers, as long as it answers.
 */
#include "platform/hidapi_usb_hid_enumerator.h"

#include <gtest/gtest.h>
#include <hidapi/hidapi.h>

#include <deque>
#include <string>
#include <vector>

namespace pos {
namespace {

// hidapi's linked list, made by hand.
class DeviceList {
public:
    // A new entry starts zeroed, so its texts are null and its next pointer ends the list until
    // another entry is added. The returned reference stays valid, since a deque does not move its
    // elements when it grows at the end.
    hid_device_info& add(unsigned short vendor, unsigned short product) {
        auto& entry = entries_.emplace_back();
        entry.vendor_id = vendor;
        entry.product_id = product;
        if (entries_.size() > 1) entries_[entries_.size() - 2].next = &entry;
        return entry;
    }
    const hid_device_info* first() const { return entries_.empty() ? nullptr : &entries_.front(); }

private:
    std::deque<hid_device_info> entries_;  // stable addresses
};

TEST(HidapiUsbHidEnumeratorTest, EveryFieldOfAnEntryIsRead) {
    DeviceList list;
    // hidapi's text fields are pointers to non-const wchar_t, hence mutable strings, which must
    // outlive the conversion because the entry merely points into them.
    std::wstring serial = L"SN-01", maker = L"Scanner Co", product = L"Hand Scanner";
    hid_device_info& entry = list.add(0x05e0, 0x1200);
    entry.serial_number = serial.data();
    entry.release_number = 0x0102;
    entry.manufacturer_string = maker.data();
    entry.product_string = product.data();
    entry.usage_page = 0x8c;
    entry.usage = 0x02;
    entry.interface_number = 3;

    // The numbers are carried over as they are and printed in decimal: 0x05e0 becomes 1504 and
    // release 0x0102 becomes 258, not a dotted version.
    const USBDeviceInfo expected{0x05e0, 0x1200, "SN-01", 0x0102, "Scanner Co", "Hand Scanner", 0x8c, 0x02, 3};
    EXPECT_EQ(HidapiUsbHidEnumerator::toDeviceList(list.first()), std::vector<USBDeviceInfo>{expected});
    EXPECT_EQ(expected.toString(),
              "USB Device Info\nvendorId: 1504\nproductId: 4608\nserialNumber: SN-01\nreleaseNumber: 258\n"
              "manufacturerString: Scanner Co\nproductString: Hand Scanner\nusagePage: 140\nusage: 2\n"
              "interfaceNumber: 3\n    ");
}

TEST(HidapiUsbHidEnumeratorTest, AtMost256DevicesInTheLibrarysOrder) {
    DeviceList list;
    // Product ids run from 0 to 299, so keeping the first 256 makes 255 the last one.
    for (unsigned short i = 0; i < 300; ++i) list.add(0x1000, i);
    const auto devices = HidapiUsbHidEnumerator::toDeviceList(list.first());
    ASSERT_EQ(devices.size(), 256u);
    EXPECT_EQ(devices.front().productId, 0);
    EXPECT_EQ(devices.back().productId, 255);
    EXPECT_TRUE(HidapiUsbHidEnumerator::toDeviceList(nullptr).empty());
}

TEST(HidapiUsbHidEnumeratorTest, WideTextsBecomeUtf8) {
    const std::wstring long300(300, L'x');
    // 0xD800 is a lone surrogate and 0x110000 lies one past the last code point; each becomes
    // U+FFFD, the bytes EF BF BD, and the text after them is kept.
    const wchar_t badUnits[] = {L'a', static_cast<wchar_t>(0xD800), static_cast<wchar_t>(0x110000), L'b', 0};
    struct Case {
        const char* name;
        const wchar_t* text;
        std::string utf8;
    };
    // The last expected text is split before its b because b is a hex digit and would otherwise be
    // read as part of the escape.
    const Case cases[] = {
        {"absent reads as empty", nullptr, ""},
        {"empty", L"", ""},
        {"ASCII", L"Receipt Printer", "Receipt Printer"},
        {"Japanese", L"バーコードリーダー", "バーコードリーダー"},
        {"outside the basic plane", L"\U0001F5A8", "\xF0\x9F\x96\xA8"},
        {"cut after 257 units", long300.c_str(), std::string(257, 'x')},
        {"a unit that is no character", badUnits,
         "a\xEF\xBF\xBD\xEF\xBF\xBD"
         "b"},
    };
    for (const Case& c : cases) EXPECT_EQ(HidapiUsbHidEnumerator::fromWide(c.text), c.utf8) << c.name;
}

TEST(HidapiUsbHidEnumeratorTest, TheMachinesListIsAnsweredWithoutWaitingForever) {
    // Whatever is attached here; the call must come back, with a list or an error.
    HidapiUsbHidEnumerator enumerator(std::chrono::seconds(10));
    try {
        EXPECT_LE(enumerator.enumerateDevices().size(), HidapiUsbHidEnumerator::kMaxDevices);
    } catch (const UsbHidError&) {}
}

}  // namespace
}  // namespace pos
