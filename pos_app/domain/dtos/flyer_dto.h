#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "domain/core/date_time.h"
#include "domain/core/record.h"
#include "domain/dtos/dto_codecs.h"
#include "domain/dtos/flyer_status.h"
#include "domain/dtos/flyer_template.h"
#include "domain/dtos/flyer_type.h"

namespace pos {

// A leaflet promotion published by the store server, a row of `flyers`. It is
// handed out within its release period and valid at the register within its
// use period.
struct FlyerDto {
    int64_t idRM = 0;
    std::string nameRM{};
    DateTime startOfReleaseDateRM{};
    DateTime endOfReleaseDateRM{};
    DateTime startOfUseDateRM{};
    DateTime endOfUseDateRM{};
    std::optional<std::string> descriptionRM{};
    std::optional<FlyerTemplate> flyerTemplateRM{};
    std::optional<FlyerType> flyerTypeRM{};
    std::string codeRM{};
    FlyerStatus statusRM = FlyerStatus::active;
    std::vector<std::string> applicableProductCodesRM{};

    static constexpr auto columns() {
        return std::tuple{
            field("id", &FlyerDto::idRM),
            field("name", &FlyerDto::nameRM),
            field("start_of_release_date", &FlyerDto::startOfReleaseDateRM),
            field("end_of_release_date", &FlyerDto::endOfReleaseDateRM),
            field("start_of_use_date", &FlyerDto::startOfUseDateRM),
            field("end_of_use_date", &FlyerDto::endOfUseDateRM),
            field("description", &FlyerDto::descriptionRM),
            field("flyer_template", &FlyerDto::flyerTemplateRM),
            field("flyer_type", &FlyerDto::flyerTypeRM),
            field("code", &FlyerDto::codeRM),
            field("status", &FlyerDto::statusRM),
            field("applicable_product_codes", &FlyerDto::applicableProductCodesRM, ListOrEmpty<std::string>{})};
    }

    // The row of the flyer table; the status cell shows the value's text form.
    Json getRows() const;
};

}  // namespace pos
