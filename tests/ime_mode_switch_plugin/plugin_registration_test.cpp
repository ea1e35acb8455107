/*
 * Tests the plug-in through the host's registrar, messenger and channel instead of calling it
 * directly. A message sent on the channel waits in the queued dispatcher until runAll(), which
 * lets a test remove the registrar between sending and handling. The later tests cover the
 * registrar itself: who owns a plug-in, in which order handlers and plug-ins go, and which host
 * handles are refused.
 */
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host_interface/method_channel.h"
#include "host_interface/plugin_registrar_manager.h"
#include "host_interface/standard_method_codec.h"
#include "ime_mode_switch_plugin.h"
#include "ime_mode_switch_plugin/recording_ime_api.h"
#include "platform/plugin_host/host_method_channel.h"
#include "platform/plugin_host/host_registrar.h"
#include "support/queued_dispatcher.h"

namespace ime_mode_switch {
namespace {

using pos::MethodReply;

// The plug-in registered with a real host registrar, reached only through the channel.
struct RegisteredPlugin : ::testing::Test {
    // Members are initialised in the order they are declared: the messenger needs the loop, and
    // the registrar and the channel need the messenger.
    std::shared_ptr<pos::QueuedDispatcher> loop = std::make_shared<pos::QueuedDispatcher>();
    std::shared_ptr<pos::HostMessenger> messenger = std::make_shared<pos::HostMessenger>(loop);
    std::unique_ptr<pos::HostRegistrar> registrar = std::make_unique<pos::HostRegistrar>(messenger);
    pos::HostMethodChannel channel{messenger, "ime_mode_switch"};
    RecordingImeApi api;
    std::ostringstream out;

    void SetUp() override {
        // ref() is the handle the host side gives out; the manager turns it into the
        // PluginRegistrar that the plug-in registers with.
        PluginRegistrar* pluginRegistrar = PluginRegistrarManager::instance().getRegistrar(registrar->ref());
        ASSERT_NE(pluginRegistrar, nullptr);
        // The test keeps api and out and can still change or read them after registration, as the
        // plug-in works on these very objects.
        ImeModeSwitchPlugin::registerWithRegistrar(*pluginRegistrar, api, out);
    }

    std::vector<MethodReply> callAndRun(const std::vector<std::string>& methods) {
        std::vector<MethodReply> replies;
        for (const auto& method : methods) {
            // This only queues the call. The callback holds replies by reference, so the loop has
            // to be drained before this function returns.
            channel.invokeMethod(method, {}, [&replies](const MethodReply& r) { replies.push_back(r); });
        }
        loop->runAll();
        return replies;
    }
};

TEST_F(RegisteredPlugin, AnswersEachCallOnTheChannelInOrder) {
    api.loadedLayout = 0;  // every load fails, so the printed lines show the order of handling
    const auto replies = callAndRun({"englishIme", "japaneseHiraganaIme"});
    ASSERT_EQ(replies.size(), 2u);
    for (const auto& reply : replies) {
        EXPECT_EQ(reply.status, MethodReply::Status::error);
        EXPECT_EQ(reply.code, "IME Setup Failure");
        EXPECT_EQ(reply.message, "Failed to setup language IME");
        EXPECT_TRUE(reply.details.isNull());
    }
    EXPECT_EQ(out.str(), "Failed to load English IME\nFailed to load Japanese IME\n");

    // The same registered plug-in now finds a layout, so one fixture shows both the error and the
    // success reply.
    api.loadedLayout = 4242;
    const auto success = callAndRun({"japaneseHalfWidthKatakanaIme"});
    ASSERT_EQ(success.size(), 1u);
    EXPECT_EQ(success[0].status, MethodReply::Status::success);
    EXPECT_TRUE(success[0].value.isNull());
}

TEST_F(RegisteredPlugin, AnUnreadableCallIsAnsweredOnceAndTouchesNothing) {
    std::vector<std::vector<std::uint8_t>> answers;
    // The bytes go straight to the messenger, because the channel would encode a well-formed call.
    // The codec cannot read these two as a method call.
    messenger->send("ime_mode_switch", {0xEE, 0x01},
                    [&answers](std::vector<std::uint8_t> a) { answers.push_back(std::move(a)); });
    loop->runAll();
    ASSERT_EQ(answers.size(), 1u);
    // An empty answer is different from an error envelope: the channel reports it as notHandled,
    // not as a failed setup.
    EXPECT_TRUE(answers[0].empty()) << "not handled";
    EXPECT_TRUE(api.calls.empty());
}

TEST_F(RegisteredPlugin, NoHandlerRunsOnceTheRegistrarIsGone) {
    // The manager is one object for the whole process, so the test compares against the count
    // before and not against a fixed number.
    const std::size_t registrarsBefore = PluginRegistrarManager::instance().registrarCount();
    // One call is still queued when the registrar goes, one is sent after.
    std::vector<MethodReply> replies;
    channel.invokeMethod("englishIme", {}, [&replies](const MethodReply& r) { replies.push_back(r); });
    // The handler is looked up when a message is run, not when it is sent. So englishIme, queued
    // while the handler was still set, ends as notHandled just like germanIme.
    registrar.reset();
    channel.invokeMethod("germanIme", {}, [&replies](const MethodReply& r) { replies.push_back(r); });
    loop->runAll();

    EXPECT_EQ(PluginRegistrarManager::instance().registrarCount(), registrarsBefore - 1) << "plug-in side freed";
    EXPECT_FALSE(messenger->hasHandler("ime_mode_switch"));
    EXPECT_TRUE(api.calls.empty());
    ASSERT_EQ(replies.size(), 2u);
    for (const auto& reply : replies) EXPECT_EQ(reply.status, MethodReply::Status::notHandled);
}

// A plug-in that checks, while it is being freed, that its handler is already gone.
struct ProbePlugin : Plugin {
    // The results go through pointers to the test's own variables, as the probe no longer exists
    // when they are checked.
    pos::HostMessenger* messenger;
    bool* handlerSetAtDestruction;
    bool* destroyed;
    ProbePlugin(pos::HostMessenger* m, bool* handlerSet, bool* gone)
        : messenger(m), handlerSetAtDestruction(handlerSet), destroyed(gone) {}
    ~ProbePlugin() override {
        *handlerSetAtDestruction = messenger->hasHandler("probe");
        *destroyed = true;
    }
};

TEST(PluginRegistrar, OwnsItsPluginsAndFreesThemAfterTheirHandlers) {
    auto messenger = std::make_shared<pos::HostMessenger>(std::make_shared<pos::QueuedDispatcher>());
    // Starts as the wrong answer, so the final check fails if the destructor never runs or still
    // finds the handler.
    bool handlerSetAtDestruction = true;
    bool destroyed = false;
    {
        // The inner block ends the host's life, which is what must free the plug-in; the messenger
        // outlives it and can still be asked about handlers.
        pos::HostRegistrar host(messenger);
        PluginRegistrar* registrar = PluginRegistrarManager::instance().getRegistrar(host.ref());
        ASSERT_NE(registrar, nullptr);
        EXPECT_EQ(PluginRegistrarManager::instance().getRegistrar(host.ref()), registrar) << "one per handle";
        // The channel is a temporary that is destroyed at the end of this statement. The handler
        // belongs to the messenger from then on.
        MethodChannel(registrar->messenger(), "probe", &StandardMethodCodec::instance())
            .setMethodCallHandler([](const MethodCall&, std::unique_ptr<MethodResult> r) { r->success(); });
        registrar->addPlugin(std::make_unique<ProbePlugin>(messenger.get(), &handlerSetAtDestruction, &destroyed));
        EXPECT_TRUE(messenger->hasHandler("probe")) << "the channel object is gone, its handler stays";
        EXPECT_FALSE(destroyed);
    }
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(handlerSetAtDestruction);
}

TEST(PluginRegistrarManager, RefusesAMissingRegistrarOrAnotherInterfaceVersion) {
    EXPECT_EQ(PluginRegistrarManager::instance().getRegistrar(nullptr), nullptr);
    // All functions are null, so the refusal has to come from the version number before any of
    // them is called.
    const PluginHostRegistrarFunctions future{PLUGIN_HOST_API_VERSION + 1, nullptr, nullptr, nullptr};
    PluginHostRegistrar handle{&future};
    EXPECT_EQ(PluginRegistrarManager::instance().getRegistrar(&handle), nullptr);
}

}  // namespace
}  // namespace ime_mode_switch
