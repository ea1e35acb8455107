#pragma once

#include "ime_mode_switch/ime_mode_switch_platform.h"

namespace pos {

// What a text field or the scan area holds to ask for an input mode.
class ImeModeSwitch {
public:
    // Returns at once; `done` (may be empty) runs later on the UI loop.
    void setLanguageIme(LanguageIme mode, ImeSwitchCallback done = {}) const;
};

}  // namespace pos
