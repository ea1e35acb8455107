#include "infrastructure/impl_repositories/coupon_times.h"

#include <optional>
#include <string>

namespace pos {
namespace {

DateTime wallTimeAsLocal(const DateTime& read) {
    if (!read.isUtc()) return read;
    const auto p = read.parts();
    return DateTime::local(p.year, p.month, p.day, p.hour, p.minute, p.second, p.millisecond, p.microsecond);
}

template <typename Change>
CouponDto changeTimes(CouponDto coupon, Change change) {
    for (auto* time : {&coupon.useFromDateRM, &coupon.useToDateRM, &coupon.validFromDateRM, &coupon.validToDateRM}) {
        if (*time) *time = change(**time);
    }
    return coupon;
}

}  // namespace

CouponDto withStoredTimes(CouponDto coupon) {
    return changeTimes(std::move(coupon), [](const DateTime& t) { return t.toLocal(); });
}

CouponDto withReadTimes(CouponDto coupon) { return changeTimes(std::move(coupon), wallTimeAsLocal); }

Json withReadTimes(Json row) {
    for (const char* key : {"use_from_date", "use_to_date", "valid_from_date", "valid_to_date"}) {
        const auto it = row.find(key);
        if (it == row.end() || !it->is_string()) continue;
        if (const auto read = DateTime::tryParse(it->get_ref<const std::string&>())) {
            *it = wallTimeAsLocal(*read).toIso8601String();
        }
    }
    return row;
}

}  // namespace pos
