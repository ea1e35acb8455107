#pragma once

#include <cstdint>
#include <string>

namespace ime_mode_switch {

// Handles of the system, zero meaning none.
using KeyboardLayout = std::uintptr_t;
using WindowHandle = std::uintptr_t;
using InputContext = std::uintptr_t;

// Loads a keyboard layout and activates it for the process.
inline constexpr unsigned klfActivate = 1;

// Input-method conversion mode bits.
inline constexpr std::uint32_t conversionNative = 1;
inline constexpr std::uint32_t conversionKatakana = 2;
inline constexpr std::uint32_t conversionFullShape = 8;

// The system's keyboard-layout and input-method functions, one member per function.
class ImeApi {
public:
    virtual ~ImeApi() = default;

    virtual KeyboardLayout loadKeyboardLayout(const std::wstring& layoutId, unsigned flags) = 0;
    // The previously active layout; zero on failure.
    virtual KeyboardLayout activateKeyboardLayout(KeyboardLayout layout, unsigned flags) = 0;
    virtual WindowHandle foregroundWindow() = 0;
    virtual InputContext getContext(WindowHandle window) = 0;
    virtual bool getConversionStatus(InputContext context, std::uint32_t& conversion, std::uint32_t& sentence) = 0;
    virtual bool setConversionStatus(InputContext context, std::uint32_t conversion, std::uint32_t sentence) = 0;
    virtual bool setOpenStatus(InputContext context, bool open) = 0;
    virtual bool releaseContext(WindowHandle window, InputContext context) = 0;

    // The implementation for the system the library was built for.
    static ImeApi& system();
};

}  // namespace ime_mode_switch
