#pragma once

#include "ime_api.h"

namespace ime_mode_switch {

// Linux has no system-wide equivalent of these functions. This keeps one
// input context in memory so the channel answers as it does on the register:
// a layout identifier of eight hexadecimal digits loads, anything else fails.
class LinuxImeApi final : public ImeApi {
public:
    KeyboardLayout loadKeyboardLayout(const std::wstring& layoutId, unsigned flags) override;
    KeyboardLayout activateKeyboardLayout(KeyboardLayout layout, unsigned flags) override;
    WindowHandle foregroundWindow() override;
    InputContext getContext(WindowHandle window) override;
    bool getConversionStatus(InputContext context, std::uint32_t& conversion, std::uint32_t& sentence) override;
    bool setConversionStatus(InputContext context, std::uint32_t conversion, std::uint32_t sentence) override;
    bool setOpenStatus(InputContext context, bool open) override;
    bool releaseContext(WindowHandle window, InputContext context) override;

    KeyboardLayout activeLayout() const { return activeLayout_; }
    std::uint32_t conversion() const { return conversion_; }
    std::uint32_t sentence() const { return sentence_; }
    bool open() const { return open_; }

private:
    static constexpr WindowHandle window_ = 1;
    static constexpr InputContext context_ = 1;

    KeyboardLayout activeLayout_ = 0;
    std::uint32_t conversion_ = 0;
    std::uint32_t sentence_ = 0;
    bool open_ = false;
};

}  // namespace ime_mode_switch
