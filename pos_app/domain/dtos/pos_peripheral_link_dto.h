#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "domain/core/record.h"
#include "domain/dtos/dto_codecs.h"

namespace pos {

// A peripheral assigned to a register, a row of `pos_peripheral_link`. The
// ids copied from the peripheral are -1 where it has none.
struct PosPeripheralLinkDto {
    int64_t peripheralIdRM = -1;
    std::string posIdRM{};
    int64_t productIdRM = -1;
    int64_t vendorIdRM = -1;
    int64_t idRM = -1;
    std::optional<std::string> printerIdRM{};

    static constexpr auto columns() {
        return std::tuple{field("peripheral_id", &PosPeripheralLinkDto::peripheralIdRM),
                          field("pos_id", &PosPeripheralLinkDto::posIdRM),
                          field("product_id", &PosPeripheralLinkDto::productIdRM),
                          field("vendor_id", &PosPeripheralLinkDto::vendorIdRM),
                          field("id", &PosPeripheralLinkDto::idRM, OrDefault<int64_t>{-1}),
                          field("printer_id", &PosPeripheralLinkDto::printerIdRM)};
    }
};

}  // namespace pos
