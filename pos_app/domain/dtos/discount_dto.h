#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "domain/core/record.h"

namespace pos {

enum class DiscountType { byYen, percentage, givingPoint, givingNTimePoint };

template <>
struct EnumTexts<DiscountType> {
    static constexpr std::string_view name = "DiscountType";
    static constexpr std::pair<DiscountType, std::string_view> values[] = {
        {DiscountType::byYen, "byYen"},
        {DiscountType::percentage, "percentage"},
        {DiscountType::givingPoint, "givingPoint"},
        {DiscountType::givingNTimePoint, "givingNTimePoint"}};
};

// "DiscountType.byYen"
std::string toString(DiscountType type);

// A discount. On a cart row it is the cashier's price change: always by yen,
// `yen` taken off the unit price before tax (negative when the price was
// raised); the other values are never set.
struct DiscountDto {
    DiscountType typeRM = DiscountType::byYen;
    int64_t yenRM = 0;
    std::optional<int64_t> maximumRM;
    std::optional<int64_t> pointRM;
    std::optional<int64_t> givingNPointTimeRM;
    std::optional<double> percentageRM;

    DiscountType type() const { return typeRM; }
    int64_t yen() const { return yenRM; }

    DiscountDto copyWith(int64_t yen) const {
        DiscountDto copy;
        copy.yenRM = yen;
        return copy;
    }

    static constexpr auto columns() {
        return std::tuple{field("type", &DiscountDto::typeRM),
                          field("yen", &DiscountDto::yenRM),
                          field("maximum", &DiscountDto::maximumRM),
                          field("point", &DiscountDto::pointRM),
                          field("givingNPointTime", &DiscountDto::givingNPointTimeRM),
                          field("percentage", &DiscountDto::percentageRM)};
    }

    // Equality of discounts is identity (rows compare the shared record).
    std::string toString() const;
};

// The discount that a price change by the cashier creates.
struct StaffDiscountDto : DiscountDto {
    static std::shared_ptr<const DiscountDto> fromYen(int64_t yen) {
        StaffDiscountDto d;
        d.yenRM = yen;
        return std::make_shared<const StaffDiscountDto>(d);
    }
};

}  // namespace pos
