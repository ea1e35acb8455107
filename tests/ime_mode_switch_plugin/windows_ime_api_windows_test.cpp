#include "windows_ime_api.h"

#include <windows.h>
// imm.h needs the types of windows.h first.
#include <imm.h>

#include <cstdint>
#include <cstdio>
#include <iostream>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "ime_mode_switch_plugin/input_mode_cases.h"
#include "ime_mode_switch_plugin/plugin_call.h"
#include "ime_mode_tables.h"

// The real user32 and imm32 functions, on Windows or under Wine. Where Wine does not
// implement a function as Windows does, the test names the function, tolerates only that
// difference and checks what still holds; on Windows nothing is tolerated.

namespace ime_mode_switch {
namespace {

// "Wine 8.0" under Wine, empty on Windows.
std::string wineVersion() {
    using Version = const char* (*)();
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    const auto version =
        ntdll ? reinterpret_cast<Version>(reinterpret_cast<void*>(GetProcAddress(ntdll, "wine_get_version"))) : nullptr;
    return version ? std::string("Wine ") + version() : std::string();
}

// Said once per function, however many cases show it.
void reportWineDifference(const std::string& function, const std::string& answer, const std::string& windows) {
    static std::set<std::string> said;
    if (said.insert(function).second) {
        std::cout << "[ " << wineVersion() << " ] " << function << " " << answer << "; Windows " << windows
                  << std::endl;
    }
}

std::string hex(std::uintptr_t value) {
    char text[20];
    std::snprintf(text, sizeof text, "%08llx", static_cast<unsigned long long>(value));
    return text;
}

// A layout handle's low word is its language.
unsigned languageOf(std::uintptr_t layout) { return static_cast<unsigned>(layout & 0xFFFF); }
unsigned languageOf(const std::string& layoutId) { return languageOf(std::stoul(layoutId, nullptr, 16)); }
unsigned activeLanguage() { return languageOf(reinterpret_cast<std::uintptr_t>(GetKeyboardLayout(0))); }

std::wstring wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// Wine's X11 driver answers its keyboard's own layout for every identifier and says so with
// ERROR_CALL_NOT_IMPLEMENTED; no other answer of another layout is tolerated.
bool layoutLoadNotImplemented(KeyboardLayout layout, const std::string& layoutId, DWORD error) {
    if (languageOf(layout) == languageOf(layoutId)) return false;
    if (wineVersion().empty() || error != ERROR_CALL_NOT_IMPLEMENTED) return false;
    reportWineDifference("LoadKeyboardLayoutW",
                         "answers layout " + hex(layout) + " for \"" + layoutId + "\" (ERROR_CALL_NOT_IMPLEMENTED)",
                         "loads the layout named");
    return true;
}

// One window of this program for all tests, freed when the program ends: under Wine's X11
// driver without a window manager, destroying a window waits two seconds for it.
HWND programWindow() {
    static const HWND window = [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"ime_mode_switch_check";
        RegisterClassW(&windowClass);
        const HWND created = CreateWindowExW(0, windowClass.lpszClassName, L"register", WS_OVERLAPPEDWINDOW, 0, 0, 320,
                                             200, nullptr, nullptr, windowClass.hInstance, nullptr);
        if (created) ShowWindow(created, SW_SHOW);
        return created;
    }();
    return window;
}

// The program's window in the foreground, its input context in known modes, as the
// register's window is when one of its fields takes the focus.
class OnTheSystem : public ::testing::Test {
protected:
    void SetUp() override {
        layoutBefore_ = GetKeyboardLayout(0);
        window_ = programWindow();
        ASSERT_NE(window_, nullptr) << "no window (under Wine: a display driver is needed, x11 or null)";
        SetForegroundWindow(window_);
        ASSERT_EQ(GetForegroundWindow(), window_);
        context_ = ImmGetContext(window_);
        if (!context_) {
            ASSERT_FALSE(wineVersion().empty()) << "ImmGetContext gives no input context for the foreground window";
            reportWineDifference("ImmGetContext", "gives no input context for the foreground window",
                                 "gives the window's default input context");
            return;
        }
        ASSERT_TRUE(ImmSetConversionStatus(context_, conversionBefore, sentenceBefore));
        ASSERT_TRUE(ImmSetOpenStatus(context_, FALSE));
    }

    void TearDown() override {
        if (context_) ImmReleaseContext(window_, context_);
        ActivateKeyboardLayout(layoutBefore_, 0);
    }

    WindowsImeApi api;
    HKL layoutBefore_ = nullptr;
    HWND window_ = nullptr;
    HIMC context_ = nullptr;
};

TEST_F(OnTheSystem, TheForegroundWindowsInputContextTakesEachMode) {
    EXPECT_EQ(api.foregroundWindow(), reinterpret_cast<WindowHandle>(window_));
    if (!context_) GTEST_SKIP() << "no input context to set";
    const InputContext context = api.getContext(reinterpret_cast<WindowHandle>(window_));
    ASSERT_EQ(context, reinterpret_cast<InputContext>(context_));

    for (const auto& mode : inputModeCases()) {
        EXPECT_TRUE(api.setConversionStatus(context, mode.conversion, mode.sentence)) << mode.method;
        std::uint32_t conversion = 0xFFFF;
        std::uint32_t sentence = 0xFFFF;
        EXPECT_TRUE(api.getConversionStatus(context, conversion, sentence)) << mode.method;
        EXPECT_EQ(conversion, mode.conversion) << mode.method;
        EXPECT_EQ(sentence, mode.sentence) << mode.method;
    }
    for (const bool open : {true, false}) {
        EXPECT_TRUE(api.setOpenStatus(context, open));
        EXPECT_EQ(ImmGetOpenStatus(context_) != FALSE, open);
    }
    EXPECT_TRUE(api.releaseContext(reinterpret_cast<WindowHandle>(window_), context));
}

TEST_F(OnTheSystem, WithoutAnInputContextNothingIsReadOrSet) {
    // The switch starts from modes zero when nothing could be read: a failed read must not write.
    std::uint32_t conversion = 7;
    std::uint32_t sentence = 5;
    EXPECT_FALSE(api.getConversionStatus(0, conversion, sentence));
    EXPECT_EQ(conversion, 7u);
    EXPECT_EQ(sentence, 5u);
    EXPECT_FALSE(api.setConversionStatus(0, 9, 0));
    EXPECT_FALSE(api.setOpenStatus(0, true));
}

TEST_F(OnTheSystem, LoadsAndActivatesTheLayoutOfEachLanguage) {
    for (const auto& [language, layoutId] : layoutTable()) {
        SetLastError(0);
        const KeyboardLayout layout = api.loadKeyboardLayout(wide(layoutId), klfActivate);
        const DWORD error = GetLastError();
        ASSERT_NE(layout, 0u) << language << ": every layout of the table ships with Windows";
        if (!layoutLoadNotImplemented(layout, layoutId, error)) {
            EXPECT_EQ(languageOf(layout), languageOf(layoutId)) << language;
        }
        EXPECT_NE(api.activateKeyboardLayout(layout, 0), 0u) << language << ": answers the layout it replaced";
        EXPECT_EQ(activeLanguage(), languageOf(layout)) << language << ": the thread's layout now";
    }
}

class EveryInputModeOnTheSystem : public OnTheSystem, public ::testing::WithParamInterface<InputModeCase> {};

TEST_P(EveryInputModeOnTheSystem, SwitchesTheLayoutAndTheInputMethod) {
    const InputModeCase& mode = GetParam();
    SetLastError(0);
    const HKL offered = LoadKeyboardLayoutW(wide(mode.layoutId).c_str(), KLF_ACTIVATE);
    const bool layoutMissing =
        layoutLoadNotImplemented(reinterpret_cast<KeyboardLayout>(offered), mode.layoutId, GetLastError());

    PluginCall<WindowsImeApi> run;
    run.call(mode.method);
    const MethodEnvelope reply = run.onlyReply();

    if (!layoutMissing) {
        EXPECT_EQ(reply, successReply);
        EXPECT_EQ(run.out.str(), "");
        EXPECT_EQ(activeLanguage(), languageOf(mode.layoutId));
    } else if (reply == failureReply) {
        // The plug-in cannot tell a stand-in layout from the real one: either answer may come.
        const std::string language = modeTable().at(mode.method);
        const std::string printed = run.out.str();
        EXPECT_TRUE(printed == "Failed to load " + language + " IME\n" ||
                    printed == "Failed to activate " + language + " IME\n")
            << printed;
    } else {
        EXPECT_EQ(reply, successReply);
    }

    if (!context_) return;
    DWORD conversion = 0;
    DWORD sentence = 0;
    ASSERT_TRUE(ImmGetConversionStatus(context_, &conversion, &sentence));
    if (reply == successReply) {
        EXPECT_EQ(conversion, mode.conversion);
        EXPECT_EQ(sentence, mode.sentence);
        EXPECT_NE(ImmGetOpenStatus(context_), FALSE) << "the input method is switched on";
    } else {
        EXPECT_EQ(conversion, conversionBefore) << "a failed switch leaves the input method alone";
        EXPECT_EQ(sentence, sentenceBefore);
        EXPECT_EQ(ImmGetOpenStatus(context_), FALSE);
    }
}

INSTANTIATE_TEST_SUITE_P(ImeModeSwitchPlugin, EveryInputModeOnTheSystem, ::testing::ValuesIn(inputModeCases()),
                         [](const auto& testCase) { return testCase.param.method; });

}  // namespace
}  // namespace ime_mode_switch
