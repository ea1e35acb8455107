/*
 * Defines the three flyer types and pairs each with its text, so both lists must grow together.
 */
#pragma once

#include <string_view>
#include <utility>

#include "domain/core/enum_texts.h"

namespace pos {

enum class FlyerType { store, app, dm };

template <>
struct EnumTexts<FlyerType> {
    static constexpr std::string_view name = "FlyerType";
    static constexpr std::pair<FlyerType, std::string_view> values[] = {
        {FlyerType::store, "store"}, {FlyerType::app, "app"}, {FlyerType::dm, "dm"}};
};

}  // namespace pos
