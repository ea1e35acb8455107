#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace ime_mode_switch {

// Method name (the wanted input mode) to its language.
std::map<std::string, std::string> modeTable();

// Language to its keyboard layout identifier, eight hexadecimal digits.
std::map<std::string, std::string> layoutTable();

// The conversion mode that a Japanese input mode sets; none for other modes.
std::optional<std::uint32_t> japaneseConversionMode(const std::string& methodName);

}  // namespace ime_mode_switch
