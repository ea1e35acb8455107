/*
 * Establishes the machine's identity once, at construction: a device id from a file and the host
 * name as product id. The id is strictly checked and anything unusable throws DeviceIdError, while
 * a host name that cannot be read just stays empty.
 */
#include "platform/machine_device_info.h"

#include <unistd.h>

#include <array>
#include <cstdlib>

#include "platform/setting_file.h"

namespace pos {

namespace {

std::string trimmed(std::string text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.back())) text.pop_back();
    std::size_t start = 0;
    while (start < text.size() && blank(text[start])) ++start;
    return text.substr(start);
}

std::string hostName() {
    std::array<char, 256> name{};
    // The last byte is held back and stays zero, so the name is terminated even when cut.
    if (gethostname(name.data(), name.size() - 1) != 0) return {};
    std::string text(name.data());
    if (text.size() > MachineDeviceInfo::kMaxLength) text.resize(MachineDeviceInfo::kMaxLength);
    return text;
}

}  // namespace

MachineDeviceInfo::MachineDeviceInfo(const std::filesystem::path& deviceIdFile) : productId_(hostName()) {
    const std::string file = "the device id file " + deviceIdFile.string() + " (" + kSetting + ")";
    try {
        deviceId_ = trimmed(readSettingFile(deviceIdFile, kMaxFileBytes));
    } catch (const SettingFileError& e) {
        throw DeviceIdError(file + " " + e.what());
    }
    if (deviceId_.empty()) throw DeviceIdError(file + " is empty");
    // Refused, not shortened like the host name: two long ids could become equal when cut.
    if (deviceId_.size() > kMaxLength) {
        throw DeviceIdError(file + " holds an id longer than " + std::to_string(kMaxLength) + " characters");
    }
    for (char c : deviceId_) {
        // Also refuses blanks inside the id. Bytes above 0x7F fail either way: negative where char
        // is signed, too large where it is not.
        if (c < 0x21 || c > 0x7E) throw DeviceIdError(file + " holds an id that is not plain text");
    }
}

std::filesystem::path MachineDeviceInfo::deviceIdFile(const Lookup& lookup) {
    const char* value = lookup(kSetting);
    // A variable set to nothing counts as unset.
    return value && *value ? std::filesystem::path(value) : std::filesystem::path(kDefaultDeviceIdFile);
}

MachineDeviceInfo MachineDeviceInfo::fromEnvironment() {
    return MachineDeviceInfo(deviceIdFile([](const char* name) { return std::getenv(name); }));
}

}  // namespace pos
