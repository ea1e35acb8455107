#pragma once

#include <vector>

#include "generated/locale.h"
#include "generated/s.h"

namespace pos {

// Adapts S to the screens' localisation: which locales have catalogs and how to
// load one. The Qt side converts its QLocale into a Locale.
class AppLocalizationDelegate {
public:
    constexpr AppLocalizationDelegate() = default;

    // English, Japanese and Vietnamese, by language code alone, in that order.
    static std::vector<Locale> supportedLocales();

    bool isSupported(const Locale& locale) const { return _isSupported(locale); }
    const S& load(const Locale& locale) const { return S::load(locale); }
    // The catalogs never change, so a new delegate never needs a reload.
    bool shouldReload(const AppLocalizationDelegate&) const { return false; }

private:
    // Only the language code decides; country and script are ignored.
    static bool _isSupported(const Locale& locale);
};

}  // namespace pos
