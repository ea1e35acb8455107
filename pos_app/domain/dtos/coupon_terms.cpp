#include "domain/dtos/coupon_terms.h"

#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

namespace pos {
namespace {

template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};

// A term as each record keeps it. `issued` reads it from the issuing answer;
// `absent` is what a stored use without it reads back as.
template <typename Kept, typename Stored, typename Issued>
struct CouponTerm {
    Kept CouponDto::*coupon;
    Stored CouponOrderLinkDto::*use;
    Issued issued;
    Kept absent;
};

template <typename Kept, typename Stored, typename Issued>
constexpr auto term(Kept CouponDto::*coupon, Stored CouponOrderLinkDto::*use, Issued issued, Kept absent = Kept{}) {
    return CouponTerm<Kept, Stored, Issued>{coupon, use, issued, absent};
}

// One record's kind of a value into another's: the same type, wrapped into an
// optional, or taken out of one (`absent` when there is none).
template <typename To, typename From>
To convert(const From& from, const To& absent) {
    if constexpr (std::is_same_v<To, From>) {
        return from;
    } else if constexpr (IsOptional<From>::value) {
        static_assert(std::is_same_v<typename From::value_type, To>);
        return from ? *from : absent;
    } else {
        static_assert(std::is_same_v<To, std::optional<From>>);
        return To(from);
    }
}

using Issued = ResponseCouponDto;

auto couponTerms() {
    using Words = std::vector<std::string>;
    return std::tuple{
        term(&CouponDto::codeRM, &CouponOrderLinkDto::couponCodeRM, [](const Issued& i) { return i.barcode; }),
        term(&CouponDto::couponTypeRM, &CouponOrderLinkDto::couponTypeRM,
             [](const Issued& i) { return *i.discountType; }),
        // An issued coupon states yen or percent; a yen amount wins, none is 0.
        term(&CouponDto::discountAmountRM, &CouponOrderLinkDto::discountAmountRM,
             [](const Issued& i) {
                 return static_cast<double>(i.discountAmount.value_or(i.discountPercent.value_or(0)));
             }),
        term(&CouponDto::nameRM, &CouponOrderLinkDto::nameRM, [](const Issued& i) { return i.name.value_or(""); }),
        term(&CouponDto::subNameRM, &CouponOrderLinkDto::subNameRM,
             [](const Issued&) { return std::optional<std::string>(""); }),
        // An issued coupon is used within its validity dates.
        term(&CouponDto::useFromDateRM, &CouponOrderLinkDto::useFromDateRM,
             [](const Issued& i) { return std::optional<DateTime>(i.validFromDate); }),
        term(&CouponDto::useToDateRM, &CouponOrderLinkDto::useToDateRM,
             [](const Issued& i) { return std::optional<DateTime>(i.validToDate); }),
        term(
            &CouponDto::isMultipleUseRM, &CouponOrderLinkDto::isMultipleUseRM,
            [](const Issued& i) { return i.isMultipleUse.value_or(false); }, true),
        term(&CouponDto::applicableProductsRM, &CouponOrderLinkDto::applicableProductsRM,
             [](const Issued& i) { return i.applicableProducts.value_or(Words{}); }),
        term(&CouponDto::storeCodes, &CouponOrderLinkDto::applicableStoresRM,
             [](const Issued& i) { return i.applicableStores.value_or(Words{}); })};
}

template <typename Visit>
void forEachTerm(Visit&& visit) {
    std::apply([&](const auto&... t) { (visit(t), ...); }, couponTerms());
}

}  // namespace

void writeCouponTerms(const CouponDto& coupon, CouponOrderLinkDto& use) {
    forEachTerm([&](const auto& t) {
        using Stored = std::remove_cvref_t<decltype(use.*(t.use))>;
        use.*(t.use) = convert<Stored>(coupon.*(t.coupon), Stored{});
    });
}

void readCouponTerms(const CouponOrderLinkDto& use, CouponDto& coupon) {
    forEachTerm([&](const auto& t) { coupon.*(t.coupon) = convert(use.*(t.use), t.absent); });
}

void readCouponTerms(const ResponseCouponDto& issued, CouponDto& coupon) {
    forEachTerm([&](const auto& t) { coupon.*(t.coupon) = t.issued(issued); });
}

}  // namespace pos
