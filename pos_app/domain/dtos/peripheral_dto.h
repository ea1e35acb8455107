#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "domain/core/record.h"
#include "domain/dtos/dto_codecs.h"

namespace pos {

// A device found on the machine, a row of `peripheral`: a USB HID device or
// a printer.
struct PeripheralDto {
    std::optional<int64_t> idRM{};
    std::optional<std::string> manufacturerRM{};
    std::optional<std::string> nameRM{};  // USB product string or printer name; always given when built
    std::optional<int64_t> productIdRM{};
    std::optional<std::string> serialNumberRM{};
    std::optional<int64_t> vendorIdRM{};
    std::optional<std::string> printerIdRM{};  // absent for a USB device

    static constexpr auto columns() {
        return std::tuple{field("id", &PeripheralDto::idRM),
                          field("manufacturer", &PeripheralDto::manufacturerRM),
                          field("name", &PeripheralDto::nameRM),
                          field("product_id", &PeripheralDto::productIdRM),
                          field("serial_number", &PeripheralDto::serialNumberRM),
                          field("vendor_id", &PeripheralDto::vendorIdRM),
                          field("printer_id", &PeripheralDto::printerIdRM)};
    }

    // -1 for a device that is not stored yet.
    int64_t id() const { return idRM.value_or(-1); }

    std::string toString() const { return "PeripheralDto{nameRM: " + textOrNull(nameRM) + "}"; }
};

}  // namespace pos
