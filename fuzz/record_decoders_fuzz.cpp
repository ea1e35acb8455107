// The records read from database rows and the store server's replies: any
// JSON either reads or fails with a record error, and what reads is written
// back in a form that reads again as the same record.
#include <cmath>
#include <cstdint>
#include <type_traits>

#include "domain/core/json_limits.h"
#include "domain/core/null_value_error.h"
#include "domain/core/record.h"
#include "domain/dtos/coupon_day_of_week_used_converter.h"
#include "domain/dtos/coupon_dto.h"
#include "domain/dtos/coupon_order_link_dto.h"
#include "domain/dtos/order_dto.h"
#include "domain/dtos/order_product_link_dto.h"
#include "domain/dtos/product_dto.h"
#include "domain/dtos/response_coupon_dto.h"
#include "domain/dtos/response_used_coupon_dto.h"
#include "domain/dtos/text_to_list_string_converter.h"
#include "fuzz_check.h"

namespace {

using namespace pos;

// A whole number read keeps its value: the library compares a signed and an
// unsigned number after a cast, so the comparison is spelled out.
bool sameWholeNumber(const Json& read, const Json& written) {
    if (read.is_number_unsigned()) {
        return written.is_number_unsigned()
                   ? written.get<std::uint64_t>() == read.get<std::uint64_t>()
                   : written.is_number_integer() && written.get<std::int64_t>() >= 0 &&
                         static_cast<std::uint64_t>(written.get<std::int64_t>()) == read.get<std::uint64_t>();
    }
    return written.is_number_integer() && !written.is_number_unsigned() &&
           written.get<std::int64_t>() == read.get<std::int64_t>();
}

// A coupon that reads can be applied: its percentage leaves 0 to 100 % of a
// price, its amount is yen that a bill can hold.
void applicable(const CouponDto& coupon) {
    if (const auto percentage = coupon.percentage()) {
        FUZZ_CHECK(*percentage >= 0 && *percentage <= 100);
        FUZZ_CHECK(coupon.floatPercentage() >= 0 && coupon.floatPercentage() <= 1);
    }
    if (const auto amount = coupon.amount()) {
        FUZZ_CHECK(std::isfinite(*amount) && *amount >= 0 && *amount < 9.3e18);
    }
}

template <Record R>
void roundTrip(const Json& map) {
    R record;
    try {
        record = fromJson<R>(map);
    } catch (const RecordReadError&) {
        return;
    }
    const Json written = toJson(record);
    const R again = fromJson<R>(written);  // what the register wrote must read
    FUZZ_CHECK(toJson(again) == written);
    if constexpr (std::is_base_of_v<CouponDto, R>) applicable(record);
    for (auto it = written.begin(); it != written.end(); ++it) {
        const auto input = map.find(it.key());
        if (input != map.end() && input->is_number_integer() && it.value().is_number_integer()) {
            FUZZ_CHECK(sameWholeNumber(*input, it.value()));
        }
    }
}

void issuedCoupons(const Json& reply) {
    if (!reply.is_object() || !reply.contains("data") || !reply["data"].is_array()) return;
    for (const auto& item : reply["data"]) {
        try {
            const CouponDto coupon = CouponDto::fromResponse(fromJson<ResponseCouponDto>(item));
            applicable(coupon);
            const Json stored = toJson(coupon);
            FUZZ_CHECK(toJson(fromJson<CouponDto>(stored)) == stored);
        } catch (const RecordReadError&) {
        } catch (const NullValueError&) {}
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Json map = parseJsonWithin(fuzzText(data, size));
    if (map.is_discarded()) return 0;

    roundTrip<OrderDto>(map);
    roundTrip<OrderProductLinkDto>(map);
    roundTrip<ProductDto>(map);
    roundTrip<CouponDto>(map);
    roundTrip<CouponOrderLinkDto>(map);
    roundTrip<ResponseCouponDto>(map);
    roundTrip<ResponseUsedCouponDto>(map);
    issuedCoupons(map);

    // The stored-list and day-list columns on their own.
    try {
        const auto list = TextToListStringConverter{}.read(map, "applicable_products");
        FUZZ_CHECK(TextToListStringConverter{}.read(TextToListStringConverter{}.write(list), "k") == list);
    } catch (const RecordReadError&) {}
    try {
        const auto days = CouponDayOfWeekUsedConverter{}.read(map, "day_of_week_used");
        const Json written = CouponDayOfWeekUsedConverter{}.write(days);
        FUZZ_CHECK(CouponDayOfWeekUsedConverter{}.read(written, "k") == days);
    } catch (const RecordReadError&) {}
    return 0;
}
