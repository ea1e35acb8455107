/*
 * Implements ImeApi for builds other than Windows by keeping the state in one static object.
 * Loading only parses the identifier, and activating records the layout. The window and context
 * are fixed handles, and calls given a different context fail without changing anything.
 */
#include "linux_ime_api.h"

#ifndef _WIN32

namespace ime_mode_switch {

ImeApi& ImeApi::system() {
    static LinuxImeApi api;
    return api;
}

KeyboardLayout LinuxImeApi::loadKeyboardLayout(const std::wstring& layoutId, unsigned /*flags*/) {
    if (layoutId.size() != 8) return 0;
    KeyboardLayout layout = 0;
    // Builds the number digit by digit: "00000411" becomes 0x411, that is 1041. Any other
    // character refuses the whole identifier.
    for (wchar_t c : layoutId) {
        int digit = -1;
        if (c >= L'0' && c <= L'9') digit = c - L'0';
        if (c >= L'A' && c <= L'F') digit = c - L'A' + 10;
        if (c >= L'a' && c <= L'f') digit = c - L'a' + 10;
        if (digit < 0) return 0;
        layout = layout * 16 + static_cast<KeyboardLayout>(digit);
    }
    return layout;
}

KeyboardLayout LinuxImeApi::activateKeyboardLayout(KeyboardLayout layout, unsigned /*flags*/) {
    if (layout == 0) return 0;
    // Zero means failure to the caller, so the first activation, having no previous layout,
    // returns the new one instead.
    const KeyboardLayout previous = activeLayout_ != 0 ? activeLayout_ : layout;
    activeLayout_ = layout;
    return previous;
}

WindowHandle LinuxImeApi::foregroundWindow() { return window_; }

InputContext LinuxImeApi::getContext(WindowHandle window) { return window == window_ ? context_ : 0; }

bool LinuxImeApi::getConversionStatus(InputContext context, std::uint32_t& conversion, std::uint32_t& sentence) {
    // The output arguments keep the caller's values when the context does not match.
    if (context != context_) return false;
    conversion = conversion_;
    sentence = sentence_;
    return true;
}

bool LinuxImeApi::setConversionStatus(InputContext context, std::uint32_t conversion, std::uint32_t sentence) {
    if (context != context_) return false;
    conversion_ = conversion;
    sentence_ = sentence;
    return true;
}

bool LinuxImeApi::setOpenStatus(InputContext context, bool open) {
    if (context != context_) return false;
    open_ = open;
    return true;
}

bool LinuxImeApi::releaseContext(WindowHandle window, InputContext context) {
    return window == window_ && context == context_;
}

}  // namespace ime_mode_switch

#endif
