#include "ime_mode_switch_plugin.h"

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host_interface/standard_method_codec.h"
#include "ime_mode_switch_plugin/recording_ime_api.h"

namespace ime_mode_switch {
namespace {

const MethodEnvelope successReply = MethodSuccess{};
const MethodEnvelope failureReply = MethodError{"IME Setup Failure", "Failed to setup language IME", {}};

// Drives the plug-in's call handling directly and collects every answer it sends.
struct PluginCall {
    RecordingImeApi api;
    std::ostringstream out;
    std::vector<std::vector<std::uint8_t>> answers;

    void call(const std::string& method, EncodableValue arguments = {}) {
        ImeModeSwitchPlugin plugin(api, out);
        plugin.handleMethodCall(MethodCall{method, std::move(arguments)},
                                std::make_unique<MethodResult>([this](std::vector<std::uint8_t> answer) {
                                    answers.push_back(std::move(answer));
                                }));
    }

    MethodEnvelope onlyReply() const {
        EXPECT_EQ(answers.size(), 1u) << "every call gets exactly one reply";
        return StandardMethodCodec::instance().decodeEnvelope(answers.at(0));
    }
};

struct ModeCase {
    const char* method;
    const char* layoutId;
    bool readsCurrentModes;
    std::uint32_t conversion;
    std::uint32_t sentence;
};

// The recording reports conversion 0x19 (25) and sentence 8 as the current modes.
const ModeCase modeCases[] = {
    {"japaneseHiraganaIme", "00000411", false, 9, 0},
    {"japaneseFullWidthKatakanaIme", "00000411", false, 11, 0},
    {"japaneseHalfWidthKatakanaIme", "00000411", false, 3, 0},
    {"japaneseHalfWidthAlphanumericIme", "00000411", false, 0, 0},
    {"englishIme", "00000409", true, 0, 8},
    {"arabicIme", "00000401", true, 25, 8},
    {"malayalamIme", "0000044C", true, 25, 8},
    {"hindiIme", "00000439", true, 25, 8},
    {"spanishIme", "0000040A", true, 25, 8},
    {"frenchIme", "0000040C", true, 25, 8},
    {"russianIme", "00000419", true, 25, 8},
    {"chineseIme", "00000804", true, 25, 8},
    {"dutchIme", "00000413", true, 25, 8},
    {"germanIme", "00000407", true, 25, 8},
    {"italianIme", "00000410", true, 25, 8},
};

class EveryInputMode : public ::testing::TestWithParam<ModeCase> {};

TEST_P(EveryInputMode, LoadsItsLayoutSetsItsModesAndAnswersSuccess) {
    const ModeCase& mode = GetParam();
    PluginCall run;
    run.call(mode.method);

    std::vector<std::string> expected = {
        std::string("load ") + mode.layoutId + " flags 1",
        "activate 4242 flags 0",  // the handle the load gave
        "foreground window",
        "get context 256",
    };
    if (mode.readsCurrentModes) expected.push_back("get conversion 512");
    expected.push_back("set conversion 512 " + std::to_string(mode.conversion) + " " + std::to_string(mode.sentence));
    expected.push_back("set open 512 true");
    expected.push_back("release 256 512");
    EXPECT_EQ(run.api.calls, expected);
    EXPECT_EQ(run.onlyReply(), successReply);
    EXPECT_EQ(run.out.str(), "");
}

INSTANTIATE_TEST_SUITE_P(ImeModeSwitchPlugin, EveryInputMode, ::testing::ValuesIn(modeCases),
                         [](const auto& test) { return std::string(test.param.method); });

struct FailureCase {
    const char* name;
    const char* method;
    bool loadFails;
    const char* printed;
    std::vector<std::string> calls;
};

class LayoutFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(LayoutFailure, PrintsTheLineAnswersTheErrorAndLeavesTheInputMethodAlone) {
    const FailureCase& failure = GetParam();
    PluginCall run;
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
    [](const auto& test) { return std::string(test.param.name); });

TEST(ImeModeSwitchPlugin, InputMethodFailuresAfterTheLayoutDoNotFailTheSwitch) {
    PluginCall run;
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

TEST(ImeModeSwitchPlugin, ArgumentsAreIgnored) {
    PluginCall withArguments;
    withArguments.call("japaneseHiraganaIme", EncodableMap{{"mode", "other"}});
    PluginCall without;
    without.call("japaneseHiraganaIme");
    EXPECT_EQ(withArguments.api.calls, without.api.calls);
    EXPECT_EQ(withArguments.onlyReply(), successReply);
}

TEST(ImeModeSwitchPlugin, UnknownMethodIsRefusedBeforeTouchingTheSystem) {
    for (const char* method : {"", "klingonIme", "EnglishIme", "LanguageIme.englishIme"}) {
        PluginCall run;
        run.call(method);
        EXPECT_TRUE(run.api.calls.empty()) << method;
        EXPECT_EQ(run.onlyReply(), failureReply) << method;
    }
}

}  // namespace
}  // namespace ime_mode_switch
