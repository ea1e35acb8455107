/*
 * Runs the plug-in against a recording system interface and compares the exact list of calls, the
 * printed text and the single reply. A switch loads a layout, activates it, then sets the modes of
 * the foreground window's input context and releases that context. Failures in the first two steps
 * end the switch with an error, while later ones do not change the success answer. A separate test
 * keeps the tables of modes and layouts consistent with each other.
 */
#include "ime_mode_switch_plugin.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host_interface/standard_method_codec.h"
#include "ime_mode_switch_plugin/input_mode_cases.h"
#include "ime_mode_switch_plugin/plugin_call.h"
#include "ime_mode_switch_plugin/recording_ime_api.h"
#include "ime_mode_tables.h"

namespace ime_mode_switch {
namespace {

using PluginCallRecorded = PluginCall<RecordingImeApi>;

class EveryInputMode : public ::testing::TestWithParam<InputModeCase> {};

// The whole call list is compared, so a missing, additional or reordered call fails. The numbers
// link the steps: window 256 is used to get context 512, and both return in the release.
TEST_P(EveryInputMode, LoadsItsLayoutSetsItsModesAndAnswersSuccess) {
    const InputModeCase& mode = GetParam();
    PluginCallRecorded run;
    run.call(mode.method);

    std::vector<std::string> expected = {
        std::string("load ") + mode.layoutId + " flags 1",
        "activate 4242 flags 0",  // the handle the load gave
        "foreground window",
        "get context 256",
    };
    // Modes that keep part of the current state have to read it before they set anything; the
    // others must not read at all.
    if (mode.readsCurrentModes) expected.push_back("get conversion 512");
    expected.push_back("set conversion 512 " + std::to_string(mode.conversion) + " " + std::to_string(mode.sentence));
    expected.push_back("set open 512 true");
    expected.push_back("release 256 512");
    EXPECT_EQ(run.api.calls, expected);
    // Takes the place of a separate count: the run must have produced one reply, and it must be
    // the success.
    EXPECT_EQ(run.onlyReply(), successReply);
    EXPECT_EQ(run.out.str(), "");
}

INSTANTIATE_TEST_SUITE_P(ImeModeSwitchPlugin, EveryInputMode, ::testing::ValuesIn(inputModeCases()),
                         [](const auto& testCase) { return testCase.param.method; });

// The two tables refer to each other by language name, which the compiler cannot check, so a
// misspelt or forgotten entry would otherwise show only when someone picks that mode.
TEST(ImeModeTables, EveryModeHasItsOwnLayoutAndOnlyJapaneseModesSetTheirConversion) {
    const auto modes = modeTable();
    const auto layouts = layoutTable();
    for (const InputModeCase& known : knownInputModes()) {
        EXPECT_TRUE(modes.contains(known.method)) << known.method << ": the register asks for it";
    }
    std::set<std::string> ids;
    for (const auto& [language, id] : layouts) {
        // Layout names are eight uppercase hexadecimal digits with leading zeros, such as
        // "00000411".
        EXPECT_EQ(id.size(), 8u) << language << ": " << id;
        EXPECT_EQ(id.find_first_not_of("0123456789ABCDEF"), std::string::npos) << language << ": " << id;
        // insert reports false in second when the id is already in the set, which reveals two
        // languages sharing a layout.
        EXPECT_TRUE(ids.insert(id).second) << language << " has the layout of another language: " << id;
    }
    std::set<std::string> languages;
    for (const auto& [method, language] : modes) {
        EXPECT_TRUE(layouts.contains(language)) << method << ": no layout for " << language;
        // Holds in both directions: each Japanese method has its own conversion mode, and no
        // method of another language has one.
        EXPECT_EQ(japaneseConversionMode(method).has_value(), language == "Japanese") << method;
        languages.insert(language);
    }
    // The loop has shown that each language used has a layout, so equal sizes mean that no layout
    // is left without a mode.
    EXPECT_EQ(languages.size(), layouts.size()) << "each layout is there for a mode";
}

struct FailureCase {
    const char* name;
    const char* method;
    // Chooses the failing step: true makes the load return no layout, false lets it succeed and
    // makes the activation fail.
    bool loadFails;
    const char* printed;
    // The calls up to and including the failing one. For a failed load that is a single entry.
    std::vector<std::string> calls;
};

class LayoutFailure : public ::testing::TestWithParam<FailureCase> {};

// Nothing may follow the failed step, so the expected calls contain no window or context access.
// The printed line names the step and the language, while the reply is the same for all rows.
TEST_P(LayoutFailure, PrintsTheLineAnswersTheErrorAndLeavesTheInputMethodAlone) {
    const FailureCase& failure = GetParam();
    PluginCallRecorded run;
    if (failure.loadFails) {
        run.api.loadedLayout = 0;
    } else {
        run.api.activateFails = true;
    }
    run.call(failure.method);

    EXPECT_EQ(run.out.str(), failure.printed);
    EXPECT_EQ(run.onlyReply(), failureReply);
    EXPECT_EQ(run.api.calls, failure.calls);
}

INSTANTIATE_TEST_SUITE_P(
    ImeModeSwitchPlugin, LayoutFailure,
    ::testing::Values(
        FailureCase{"japanese_load",
                    "japaneseHalfWidthKatakanaIme",
                    true,
                    "Failed to load Japanese IME\n",
                    {"load 00000411 flags 1"}},
        FailureCase{"english_load", "englishIme", true, "Failed to load English IME\n", {"load 00000409 flags 1"}},
        FailureCase{"japanese_activate",
                    "japaneseHiraganaIme",
                    false,
                    "Failed to activate Japanese IME\n",
                    {"load 00000411 flags 1", "activate 4242 flags 0"}},
        FailureCase{"german_activate",
                    "germanIme",
                    false,
                    "Failed to activate German IME\n",
                    {"load 00000407 flags 1", "activate 4242 flags 0"}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Removes window and context and makes the read fail, all after a layout that was activated. The
// German mode is used because it reads the current modes, which brings the failed read into play.
TEST(ImeModeSwitchPlugin, InputMethodFailuresAfterTheLayoutDoNotFailTheSwitch) {
    PluginCallRecorded run;
    run.api.window = 0;
    run.api.context = 0;
    run.api.readFails = true;
    run.call("germanIme");

    // Nothing was read, so the modes start from zero; the calls still happen and the answer is success.
    EXPECT_EQ(run.api.calls, (std::vector<std::string>{"load 00000407 flags 1", "activate 4242 flags 0",
                                                       "foreground window", "get context 0", "get conversion 0",
                                                       "set conversion 0 0 0", "set open 0 true", "release 0 0"}));
    EXPECT_EQ(run.onlyReply(), successReply);
}

// Compares two complete runs rather than a fixed list, so it stays correct if the steps of the
// mode change.
TEST(ImeModeSwitchPlugin, ArgumentsAreIgnored) {
    PluginCallRecorded withArguments;
    withArguments.call("japaneseHiraganaIme", EncodableMap{{"mode", "other"}});
    PluginCallRecorded without;
    without.call("japaneseHiraganaIme");
    EXPECT_EQ(withArguments.api.calls, without.api.calls);
    EXPECT_EQ(withArguments.onlyReply(), successReply);
}

// Names must match exactly: "EnglishIme" differs only in its first letter, and
// "LanguageIme.englishIme" is the printable text instead of the method name. The empty call list
// shows that the name is looked up before a layout is loaded.
TEST(ImeModeSwitchPlugin, UnknownMethodIsRefusedBeforeTouchingTheSystem) {
    for (const char* method : {"", "klingonIme", "EnglishIme", "LanguageIme.englishIme"}) {
        PluginCallRecorded run;
        run.call(method);
        EXPECT_TRUE(run.api.calls.empty()) << method;
        EXPECT_EQ(run.onlyReply(), failureReply) << method;
    }
}

}  // namespace
}  // namespace ime_mode_switch
