/*
 * Drives the caller's side of the input mode switch from the request to the answer, over a
 * messenger whose work is dispatched on the Qt event loop. The tests put different receivers at
 * the other end: a recording handler, the built plug-in library, the plug-in class with a
 * recording system interface, or nothing. Requests go through ImeModeSwitch to the process-wide
 * platform instance, which a test sets with useChannel() and the fixture clears afterwards.
 * Answers arrive only while the loop runs, so switchTo() has to wait for them.
 */
#include "ime_mode_switch/ime_mode_switch.h"

#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QObject>
#include <QTest>

#include "host_interface/plugin_registrar_manager.h"
#include "host_interface/standard_method_codec.h"
#include "ime_mode_switch/load_ime_mode_switch_plugin.h"
#include "ime_mode_switch/method_channel_ime_mode_switch.h"
#include "ime_mode_switch_plugin.h"
#include "ime_mode_switch_plugin/recording_ime_api.h"
#include "platform/plugin_host/host_registrar.h"
#include "support/patience.h"
#include "utils/qt_dispatcher.h"

namespace pos {
namespace {

// Each test installs its own channel; the process-wide one is put back to "not set" afterwards.
struct ImeModeSwitchTest : ::testing::Test {
    // Declared before the messenger because the dispatcher receives its address. Members are
    // destroyed in reverse order, so the fixture lets go of the messenger before this object dies.
    QObject loopContext;
    std::shared_ptr<HostMessenger> messenger =
        std::make_shared<HostMessenger>(std::make_shared<QtDispatcher>(&loopContext));

    // Binds the process-wide instance to this test's messenger. A handler set on the messenger is
    // reached only by switches made after this call.
    void useChannel() { ImeModeSwitchPlatform::setInstance(std::make_shared<MethodChannelImeModeSwitch>(messenger)); }
    void TearDown() override { ImeModeSwitchPlatform::setInstance(nullptr); }

    // Asks for a mode and checks that the answer comes later, on the loop.
    ImeSwitchResult switchTo(LanguageIme mode) {
        // Empty means "no answer yet", which a plain ImeSwitchResult could not express.
        std::optional<ImeSwitchResult> result;
        ImeModeSwitch().setLanguageIme(mode, [&result](const ImeSwitchResult& r) { result = r; });
        // Checked before the loop gets a chance to run: a callback made inside setLanguageIme
        // would already have filled the result.
        EXPECT_FALSE(result) << "the call returns before the answer";
        // qWaitFor processes events while it waits, and that is what lets the answer through. A
        // plain sleep would block the loop it depends on.
        EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, test::kPatienceMs));
        // After a timeout the expectation above has already failed; the default result lets the
        // test go on without an exception from an empty optional.
        return result.value_or(ImeSwitchResult{});
    }
};

// Records what reaches the channel, answers success.
struct ChannelRecorder {
    // Not owned. The fixture holds the messenger for the whole test, longer than the recorder on
    // the test's stack is used.
    HostMessenger* messenger;
    std::vector<ime_mode_switch::MethodCall> calls;

    // Static because the messenger takes a plain function pointer. The recorder itself comes back
    // through data, which must be the pointer given to setHandler.
    static void onMessage(const std::uint8_t* message, std::size_t size, PluginHostReplyRef reply, void* data) {
        auto* self = static_cast<ChannelRecorder*>(data);
        self->calls.push_back(ime_mode_switch::StandardMethodCodec::instance().decodeMethodCall({message, size}));
        // Kept in a named variable so that the bytes exist while respond reads them through a
        // pointer and a size.
        const auto answer = ime_mode_switch::StandardMethodCodec::instance().encodeSuccessEnvelope();
        self->messenger->respond(reply, answer.data(), answer.size());
    }
};

// Ties each enum value to the method name sent over the channel. A renamed or swapped name would
// still compile, yet reach the wrong mode or none.
TEST_F(ImeModeSwitchTest, EveryModeSendsItsOwnNameWithoutArguments) {
    const std::pair<LanguageIme, const char*> modes[] = {
        {LanguageIme::japaneseHiraganaIme, "japaneseHiraganaIme"},
        {LanguageIme::japaneseFullWidthKatakanaIme, "japaneseFullWidthKatakanaIme"},
        {LanguageIme::japaneseHalfWidthKatakanaIme, "japaneseHalfWidthKatakanaIme"},
        {LanguageIme::japaneseHalfWidthAlphanumericIme, "japaneseHalfWidthAlphanumericIme"},
        {LanguageIme::englishIme, "englishIme"},
        {LanguageIme::arabicIme, "arabicIme"},
        {LanguageIme::malayalamIme, "malayalamIme"},
        {LanguageIme::hindiIme, "hindiIme"},
        {LanguageIme::spanishIme, "spanishIme"},
        {LanguageIme::frenchIme, "frenchIme"},
        {LanguageIme::russianIme, "russianIme"},
        {LanguageIme::chineseIme, "chineseIme"},
        {LanguageIme::dutchIme, "dutchIme"},
        {LanguageIme::germanIme, "germanIme"},
        {LanguageIme::italianIme, "italianIme"},
    };
    ChannelRecorder recorder{messenger.get(), {}};
    // Only its address is passed on; the value 0 is not read here.
    const int owner = 0;
    messenger->setHandler("ime_mode_switch", &ChannelRecorder::onMessage, &recorder, &owner);
    useChannel();

    for (const auto& [mode, name] : modes) {
        // The printable text carries the prefix "LanguageIme.", while the channel gets the bare
        // name: "LanguageIme.hindiIme" against "hindiIme".
        EXPECT_EQ(languageImeText(mode), std::string("LanguageIme.") + name);
        const ImeSwitchResult result = switchTo(mode);
        EXPECT_TRUE(result.ok()) << name;
        // The recorder answers success without a value, which must arrive as an empty reply and
        // not as a failure.
        EXPECT_FALSE(result.reply) << name;
        // Stops the test here if nothing arrived, since back() on an empty vector is undefined.
        ASSERT_FALSE(recorder.calls.empty());
        EXPECT_EQ(recorder.calls.back(), (ime_mode_switch::MethodCall{name, {}}));
    }
    // One call for each mode in total, so no switch was sent twice.
    EXPECT_EQ(recorder.calls.size(), std::size(modes));
}

TEST_F(ImeModeSwitchTest, ReachesTheLoadedPluginLibrary) {
    // The returned handle stays in scope until the test ends, so it is held during both switches.
    const auto library = loadImeModeSwitchPlugin(IME_MODE_SWITCH_PLUGIN_FILE, messenger);
    ASSERT_NE(library, nullptr);
    useChannel();
    for (LanguageIme mode : {LanguageIme::englishIme, LanguageIme::japaneseHalfWidthKatakanaIme}) {
        const ImeSwitchResult result = switchTo(mode);
        // The text after << is evaluated only when the check fails, so failure is not dereferenced
        // after a successful switch.
        EXPECT_TRUE(result.ok()) << languageImeText(mode) << ": " << result.failure->describe();
        EXPECT_FALSE(result.reply);
    }
}

TEST_F(ImeModeSwitchTest, ThePluginsErrorAnswerIsAFailureWithItsCodeAndMessage) {
    ime_mode_switch::RecordingImeApi api;
    // A layout handle of 0 makes the recording interface report a failed load.
    api.loadedLayout = 0;
    std::ostringstream out;
    // Created after api and out, and so destroyed before them: the plug-in registered through it
    // is given both.
    HostRegistrar registrar(messenger);
    ime_mode_switch::ImeModeSwitchPlugin::registerWithRegistrar(
        *ime_mode_switch::PluginRegistrarManager::instance().getRegistrar(registrar.ref()), api, out);
    useChannel();

    const ImeSwitchResult result = switchTo(LanguageIme::japaneseHalfWidthKatakanaIme);
    ASSERT_TRUE(result.failure);
    EXPECT_EQ(result.failure->kind, ImeSwitchFailure::Kind::pluginError);
    EXPECT_EQ(result.failure->code, "IME Setup Failure");
    EXPECT_EQ(result.failure->message, "Failed to setup language IME");
    // The line naming the language goes to the output stream, while the caller gets only the
    // general code and message.
    EXPECT_EQ(out.str(), "Failed to load Japanese IME\n");
}

TEST_F(ImeModeSwitchTest, WithoutAPluginTheSwitchFailsLaterAndNothingBreaks) {
    // No channel set: the first use creates one on a messenger that no plug-in joined.
    const ImeSwitchResult first = switchTo(LanguageIme::englishIme);
    ASSERT_TRUE(first.failure);
    EXPECT_EQ(first.failure->kind, ImeSwitchFailure::Kind::noPlugin);

    const std::string missing = "/nonexistent/ime_mode_switch_plugin.so";
    // A library that cannot be loaded gives a null result rather than an exception, and the switch
    // afterwards fails just as it does with no plug-in.
    EXPECT_EQ(loadImeModeSwitchPlugin(missing, messenger), nullptr);
    useChannel();
    const ImeSwitchResult second = switchTo(LanguageIme::japaneseHalfWidthKatakanaIme);
    ASSERT_TRUE(second.failure);
    EXPECT_EQ(second.failure->kind, ImeSwitchFailure::Kind::noPlugin);
    // A caller that does not want the answer may pass none.
    ImeModeSwitch().setLanguageIme(LanguageIme::englishIme);
    // Nobody waits for this answer, so the loop is run by hand to let pending work happen while
    // the fixture still exists.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

}  // namespace
}  // namespace pos
