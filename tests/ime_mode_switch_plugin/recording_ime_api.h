/*
 * Stands in for the system under the plug-in, so a test can check what a switch asked for and in
 * which order. Each method adds its line to the record before it answers, so a call that is set to
 * fail is recorded too. With the default values each call succeeds; a test changes the public
 * fields to make a step fail.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ime_api.h"
#include "ime_mode_switch_plugin/input_mode_cases.h"

namespace ime_mode_switch {

// Writes each system call down, in order, as one line, and answers as configured.
class RecordingImeApi final : public ImeApi {
public:
    // Zero makes every load fail.
    KeyboardLayout loadedLayout = 4242;
    bool activateFails = false;
    WindowHandle window = 0x100;
    InputContext context = 0x200;
    bool readFails = false;
    std::uint32_t currentConversion = conversionBefore;
    std::uint32_t currentSentence = sentenceBefore;

    std::vector<std::string> calls;

    KeyboardLayout loadKeyboardLayout(const std::wstring& layoutId, unsigned flags) override {
        // Layout identifiers are plain ASCII, so narrowing them character by character loses
        // nothing.
        calls.push_back("load " + std::string(layoutId.begin(), layoutId.end()) + " flags " + std::to_string(flags));
        return loadedLayout;
    }
    KeyboardLayout activateKeyboardLayout(KeyboardLayout layout, unsigned flags) override {
        calls.push_back("activate " + std::to_string(layout) + " flags " + std::to_string(flags));
        // Any value but 0 means success. 0x999 differs from the default loaded layout 4242, so the
        // two cannot be mixed up in the record.
        return activateFails ? 0 : 0x999;
    }
    WindowHandle foregroundWindow() override {
        calls.push_back("foreground window");
        return window;
    }
    InputContext getContext(WindowHandle w) override {
        // Handles are written in decimal: the default window 0x100 gives "get context 256".
        calls.push_back("get context " + std::to_string(w));
        return context;
    }
    bool getConversionStatus(InputContext c, std::uint32_t& conversion, std::uint32_t& sentence) override {
        calls.push_back("get conversion " + std::to_string(c));
        // A failed read leaves both outputs as the caller had them.
        if (readFails) return false;
        conversion = currentConversion;
        sentence = currentSentence;
        return true;
    }
    bool setConversionStatus(InputContext c, std::uint32_t conversion, std::uint32_t sentence) override {
        // The current modes stay as configured, so a later read does not show what was set here;
        // only the record does.
        calls.push_back("set conversion " + std::to_string(c) + " " + std::to_string(conversion) + " " +
                        std::to_string(sentence));
        return true;
    }
    bool setOpenStatus(InputContext c, bool open) override {
        calls.push_back("set open " + std::to_string(c) + " " + (open ? "true" : "false"));
        return true;
    }
    bool releaseContext(WindowHandle w, InputContext c) override {
        calls.push_back("release " + std::to_string(w) + " " + std::to_string(c));
        return true;
    }
};

}  // namespace ime_mode_switch
