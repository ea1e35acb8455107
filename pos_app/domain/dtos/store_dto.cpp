/*
 * Formats a store as a one-line address and as a short text for diagnostics.
 */
#include "domain/dtos/store_dto.h"

#include "domain/dtos/dto_codecs.h"

namespace pos {

std::string StoreDto::info() const {
    std::string line;
    for (const auto* part : {&prefectureRM, &cityRM, &districtRM, &fullAddressRM}) {
        if (!part->has_value() || (*part)->empty()) continue;
        // The separator goes in only once the line has text, so a missing prefecture leaves no
        // leading comma.
        if (!line.empty()) line += ", ";
        line += **part;
    }
    return line;
}

std::string StoreDto::toString() const {
    return "StoreDto{idRM: " + textOrNull(idRM) + ", nameKanaRM: " + textOrNull(nameKanaRM) +
           ", storeCodeRM: " + textOrNull(storeCodeRM) + "}";
}

}  // namespace pos
