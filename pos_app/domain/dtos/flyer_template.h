/*
 * Defines the six flyer templates and pairs each with a one-letter text; a new template needs an
 * entry in the values table as well.
 */
#pragma once

#include <string_view>
#include <utility>

#include "domain/core/enum_texts.h"

namespace pos {

enum class FlyerTemplate { a, b, c, d, e, f };

template <>
struct EnumTexts<FlyerTemplate> {
    static constexpr std::string_view name = "FlyerTemplate";
    static constexpr std::pair<FlyerTemplate, std::string_view> values[] = {
        {FlyerTemplate::a, "a"}, {FlyerTemplate::b, "b"}, {FlyerTemplate::c, "c"},
        {FlyerTemplate::d, "d"}, {FlyerTemplate::e, "e"}, {FlyerTemplate::f, "f"}};
};

}  // namespace pos
