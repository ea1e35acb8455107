#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "domain/core/date_time.h"
#include "domain/core/record.h"

namespace pos {

// A customer (member), a row of `customers`. The register writes only the
// point balance.
struct CustomerDto {
    std::optional<int64_t> idRM{};
    std::optional<std::string> nameRM{};
    std::optional<std::string> codeRM{};  // the member code on the member card
    std::optional<std::string> nameKanaRM{};
    std::optional<std::string> fullAddressRM{};
    std::optional<std::string> phoneRM{};
    std::optional<std::string> memberTypeRM{};
    std::optional<int64_t> rankRM{};  // `ranks`.`id`
    std::optional<DateTime> dobRM{};
    std::optional<std::string> genderRM{};
    std::optional<std::string> emailRM{};
    std::optional<int64_t> pointRM{};

    static constexpr auto columns() {
        return std::tuple{field("id", &CustomerDto::idRM),
                          field("name", &CustomerDto::nameRM),
                          field("code", &CustomerDto::codeRM),
                          field("name_kana", &CustomerDto::nameKanaRM),
                          field("full_address", &CustomerDto::fullAddressRM),
                          field("phone", &CustomerDto::phoneRM),
                          field("member_type", &CustomerDto::memberTypeRM),
                          field("rank", &CustomerDto::rankRM),
                          field("dob", &CustomerDto::dobRM),
                          field("gender", &CustomerDto::genderRM),
                          field("email", &CustomerDto::emailRM),
                          field("point", &CustomerDto::pointRM)};
    }

    int64_t id() const { return idRM.value_or(-1); }
    // The display texts of the stored member type and gender.
    std::string memberType() const;
    std::string gender() const;

    // A copy with a new point balance and rank; the copy has no date of birth.
    CustomerDto copyWith(std::optional<int64_t> point = std::nullopt, std::optional<int64_t> rank = std::nullopt) const;

    Json getRows() const;
    std::string toString() const;
};

}  // namespace pos
