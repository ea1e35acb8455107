/*
 * Forwards each ImeApi call to the matching Windows keyboard-layout or IMM function. The work here
 * is conversion: handles travel as integers and are cast back for the call, and BOOL results
 * become bool. No state is kept, so a context obtained from getContext has to be given back
 * through releaseContext by the caller.
 */
#ifdef _WIN32

#include "windows_ime_api.h"

#include <windows.h>
// imm.h needs the types of windows.h first.
#include <imm.h>

namespace ime_mode_switch {

ImeApi& ImeApi::system() {
    static WindowsImeApi api;
    return api;
}

KeyboardLayout WindowsImeApi::loadKeyboardLayout(const std::wstring& layoutId, unsigned flags) {
    // A null handle turns into zero, which switchTo takes as failure to load.
    return reinterpret_cast<KeyboardLayout>(LoadKeyboardLayoutW(layoutId.c_str(), flags));
}

KeyboardLayout WindowsImeApi::activateKeyboardLayout(KeyboardLayout layout, unsigned flags) {
    return reinterpret_cast<KeyboardLayout>(ActivateKeyboardLayout(reinterpret_cast<HKL>(layout), flags));
}

WindowHandle WindowsImeApi::foregroundWindow() { return reinterpret_cast<WindowHandle>(GetForegroundWindow()); }

InputContext WindowsImeApi::getContext(WindowHandle window) {
    return reinterpret_cast<InputContext>(ImmGetContext(reinterpret_cast<HWND>(window)));
}

bool WindowsImeApi::getConversionStatus(InputContext context, std::uint32_t& conversion, std::uint32_t& sentence) {
    // DWORD is a different type from std::uint32_t, so the function needs locals of its own to
    // point at.
    DWORD conversionMode = conversion;
    DWORD sentenceMode = sentence;
    const BOOL ok = ImmGetConversionStatus(reinterpret_cast<HIMC>(context), &conversionMode, &sentenceMode);
    // Copied back only on success, so a failed query leaves the caller's values as they were.
    if (ok) {
        conversion = conversionMode;
        sentence = sentenceMode;
    }
    return ok != FALSE;
}

bool WindowsImeApi::setConversionStatus(InputContext context, std::uint32_t conversion, std::uint32_t sentence) {
    return ImmSetConversionStatus(reinterpret_cast<HIMC>(context), conversion, sentence) != FALSE;
}

bool WindowsImeApi::setOpenStatus(InputContext context, bool open) {
    return ImmSetOpenStatus(reinterpret_cast<HIMC>(context), open ? TRUE : FALSE) != FALSE;
}

// Takes the same window that getContext was given, along with the context it returned.
bool WindowsImeApi::releaseContext(WindowHandle window, InputContext context) {
    return ImmReleaseContext(reinterpret_cast<HWND>(window), reinterpret_cast<HIMC>(context)) != FALSE;
}

}  // namespace ime_mode_switch

#endif
