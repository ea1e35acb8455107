/*
 * Lists the supported display languages and looks a locale up among them. The language codes are
 * compared exactly, so "ja" is found but "JA" is not.
 */
#include "generated/app_localization_delegate.h"

#include <algorithm>

namespace pos {

std::vector<Locale> AppLocalizationDelegate::supportedLocales() {
    return {Locale{"en", {}, {}}, Locale{"ja", {}, {}}, Locale{"vi", {}, {}}};
}

bool AppLocalizationDelegate::_isSupported(const Locale& locale) {
    const auto supported = supportedLocales();
    return std::any_of(supported.begin(), supported.end(),
                       [&locale](const Locale& s) { return s.languageCode == locale.languageCode; });
}

}  // namespace pos
