/*
 * Puts the system's input method calls behind the ImeApi interface, so code written against that
 * interface makes no direct Windows call.
 */
#pragma once

#include "ime_api.h"

namespace ime_mode_switch {

// The user32 and imm32 functions of the register's system.
class WindowsImeApi final : public ImeApi {
public:
    KeyboardLayout loadKeyboardLayout(const std::wstring& layoutId, unsigned flags) override;
    KeyboardLayout activateKeyboardLayout(KeyboardLayout layout, unsigned flags) override;
    WindowHandle foregroundWindow() override;
    InputContext getContext(WindowHandle window) override;
    bool getConversionStatus(InputContext context, std::uint32_t& conversion, std::uint32_t& sentence) override;
    bool setConversionStatus(InputContext context, std::uint32_t conversion, std::uint32_t sentence) override;
    bool setOpenStatus(InputContext context, bool open) override;
    // Each context from getContext goes back through here once, with the same window it was got
    // for.
    bool releaseContext(WindowHandle window, InputContext context) override;
};

}  // namespace ime_mode_switch
