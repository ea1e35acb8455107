#include "platform/machine_device_info.h"

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <sstream>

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
    if (gethostname(name.data(), name.size() - 1) != 0) return {};
    std::string text(name.data());
    if (text.size() > MachineDeviceInfo::kMaxLength) text.resize(MachineDeviceInfo::kMaxLength);
    return text;
}

}  // namespace

MachineDeviceInfo::MachineDeviceInfo(const std::filesystem::path& deviceIdFile) : productId_(hostName()) {
    const std::string name = deviceIdFile.string();
    std::ifstream in(deviceIdFile, std::ios::binary);
    if (!in) throw DeviceIdError("the device id file " + name + " is missing or cannot be read");
    std::ostringstream content;
    content << in.rdbuf();
    deviceId_ = trimmed(content.str());
    if (deviceId_.empty()) throw DeviceIdError("the device id file " + name + " is empty");
    if (deviceId_.size() > kMaxLength) {
        throw DeviceIdError("the device id in " + name + " is longer than " + std::to_string(kMaxLength) +
                            " characters");
    }
    for (char c : deviceId_) {
        if (c < 0x21 || c > 0x7E) throw DeviceIdError("the device id in " + name + " is not plain text");
    }
}

std::filesystem::path MachineDeviceInfo::deviceIdFile(const Lookup& lookup) {
    const char* value = lookup("POS_DEVICE_ID_FILE");
    return value && *value ? std::filesystem::path(value) : std::filesystem::path(kDefaultDeviceIdFile);
}

MachineDeviceInfo MachineDeviceInfo::fromEnvironment() {
    return MachineDeviceInfo(deviceIdFile([](const char* name) { return std::getenv(name); }));
}

}  // namespace pos
