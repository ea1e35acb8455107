/*
 * Forwards each mode switch to whichever platform implementation is active at that moment.
 */
#include "ime_mode_switch/ime_mode_switch.h"

#include <utility>

namespace pos {

void ImeModeSwitch::setLanguageIme(LanguageIme mode, ImeSwitchCallback done) const {
    ImeModeSwitchPlatform::instance().setLanguageIme(mode, std::move(done));
}

}  // namespace pos
