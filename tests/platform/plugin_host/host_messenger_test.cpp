/*
 * Checks message passing between the host and a plug-in's C handlers, with each asynchronous step
 * held in a queued dispatcher until the test runs it. A test sets a handler under a channel name
 * and an owner, sends bytes with a reply callback, then runs the loop: one step delivers the
 * bytes, a later one brings the answer back. The fixture shares one loop, one messenger and one
 * handler between these steps. Later tests destroy a registrar to see its handlers go, and read
 * answers through a method channel.
 */
#include "platform/plugin_host/host_messenger.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host_interface/standard_method_codec.h"
#include "platform/plugin_host/host_method_channel.h"
#include "platform/plugin_host/host_registrar.h"
#include "support/queued_dispatcher.h"

namespace pos {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A plug-in's handler as the host sees it: a C function with its data.
struct RawHandler {
    HostMessenger* messenger = nullptr;
    // Without a value the handler only records the message and sends no reply at all, which is not
    // the same as sending an empty one.
    std::optional<Bytes> answer;  // sent at once when set
    std::vector<Bytes> received;

    static void onMessage(const std::uint8_t* message, std::size_t size, PluginHostReplyRef reply, void* data) {
        auto* self = static_cast<RawHandler*>(data);
        // The bytes are copied, so they can be compared after the call no matter how long the
        // caller keeps its buffer.
        self->received.emplace_back(message, message + size);
        if (self->answer) self->messenger->respond(reply, self->answer->data(), self->answer->size());
    }
};

struct HostMessengerTest : ::testing::Test {
    std::shared_ptr<QueuedDispatcher> loop = std::make_shared<QueuedDispatcher>();
    // The members are initialised in this order: the messenger takes the loop, and the handler
    // takes the messenger's raw pointer.
    std::shared_ptr<HostMessenger> messenger = std::make_shared<HostMessenger>(loop);
    RawHandler handler{messenger.get(), Bytes{7, 7}, {}};
    std::vector<Bytes> replies;

    // The callback writes into the fixture through this, so the loop must be run while the fixture
    // is alive.
    HostMessenger::ReplyCallback collect() {
        return [this](Bytes answer) { replies.push_back(std::move(answer)); };
    }
};

TEST_F(HostMessengerTest, DeliversOnALaterTurnAndAnswersOnALaterTurnStill) {
    const int owner = 0;
    messenger->setHandler("ch", &RawHandler::onMessage, &handler, &owner);
    messenger->send("ch", Bytes{1, 2, 3}, collect());
    EXPECT_TRUE(handler.received.empty()) << "sending returns before the handler runs";

    ASSERT_EQ(loop->pending(), 1u);
    // The queue is moved out and run on its own, so the answer posted during delivery lands in the
    // empty queue left behind in *loop. The messenger still points to that same object. Calling
    // loop->runAll() here would run both steps in one go, as the next test relies on, and hide the
    // turn between them.
    auto deliver = std::exchange(*loop, QueuedDispatcher{});
    deliver.runAll();
    EXPECT_EQ(handler.received, (std::vector<Bytes>{{1, 2, 3}}));
    EXPECT_TRUE(replies.empty()) << "the answer comes back on a later turn";

    loop->runAll();
    EXPECT_EQ(replies, (std::vector<Bytes>{{7, 7}}));
}

TEST_F(HostMessengerTest, WithoutAHandlerAtDeliveryTheAnswerIsEmpty) {
    const int owner = 0;
    struct Case {
        const char* name;
        std::function<void()> beforeDelivery;
    };
    const Case cases[] = {
        {"never set", [] {}},
        {"removed after sending", [&] { messenger->setHandler("ch", nullptr, nullptr, &owner); }},
        {"owner's handlers removed after sending", [&] { messenger->removeHandlersOf(&owner); }},
    };
    // Every case ends with no handler on "ch", so the shared messenger carries nothing over to the
    // next one.
    for (const auto& c : cases) {
        handler.received.clear();
        replies.clear();
        if (std::string(c.name) != "never set") messenger->setHandler("ch", &RawHandler::onMessage, &handler, &owner);
        messenger->send("ch", Bytes{1}, collect());
        c.beforeDelivery();
        loop->runAll();
        EXPECT_TRUE(handler.received.empty()) << c.name;
        // Exactly one reply of zero bytes is expected: {Bytes{}} is a list with one empty element,
        // not an empty list. A sender is thus answered even when nobody listens.
        EXPECT_EQ(replies, (std::vector<Bytes>{Bytes{}})) << c.name;
    }
}

TEST_F(HostMessengerTest, AnOwnerRemovesOnlyItsOwnHandlers) {
    // Both owners hold 0, because an owner is told apart by its address and not by its value.
    const int mine = 0;
    const int theirs = 0;
    RawHandler other{messenger.get(), Bytes{9}, {}};
    messenger->setHandler("mine", &RawHandler::onMessage, &handler, &mine);
    messenger->setHandler("theirs", &RawHandler::onMessage, &other, &theirs);

    // Clearing with a null handler works only for the owner that set it, so this call leaves
    // "theirs" in place.
    messenger->setHandler("theirs", nullptr, nullptr, &mine);
    EXPECT_TRUE(messenger->hasHandler("theirs"));
    messenger->removeHandlersOf(&mine);
    EXPECT_FALSE(messenger->hasHandler("mine"));
    EXPECT_TRUE(messenger->hasHandler("theirs"));
}

TEST_F(HostMessengerTest, AMessengerDestroyedWithQueuedMessagesCallsNothing) {
    const int owner = 0;
    messenger->setHandler("ch", &RawHandler::onMessage, &handler, &owner);
    messenger->send("ch", Bytes{1}, collect());
    // The loop outlives the messenger and still holds the queued delivery. That step has to notice
    // that the messenger is gone, since handler.messenger dangles from here on and must not be
    // used.
    messenger.reset();
    loop->runAll();
    EXPECT_TRUE(handler.received.empty());
    EXPECT_TRUE(replies.empty());
}

// What the plug-in side sees of a registrar's destruction.
struct DestructionProbe {
    HostMessenger* messenger;
    int calls = 0;
    bool handlerStillSet = false;

    // Runs while the registrar is being destroyed and records whether "ch" still has a handler at
    // that moment. A plug-in frees its data here, so a handler still set could be called with
    // freed data.
    static void onDestroyed(PluginHostRegistrarRef, void* data) {
        auto* self = static_cast<DestructionProbe*>(data);
        ++self->calls;
        self->handlerStillSet = self->messenger->hasHandler("ch");
    }
};

TEST_F(HostMessengerTest, ARegistrarRemovesItsHandlersBeforeItFreesThePlugin) {
    DestructionProbe probe{messenger.get()};
    RawHandler other{messenger.get(), Bytes{9}, {}};
    const int otherOwner = 0;
    messenger->setHandler("other", &RawHandler::onMessage, &other, &otherOwner);
    {
        // The inner scope ends the registrar's life before the checks below, while the messenger,
        // the probe and both handlers live on.
        HostRegistrar registrar(messenger);
        PluginHostRegistrarRef ref = registrar.ref();
        // The version is compared before any function of the table is called.
        ASSERT_EQ(ref->functions->version, PLUGIN_HOST_API_VERSION);
        // The C call takes no owner. The registrar has to remember what was set through it, to
        // remove "ch" later and leave "other" alone.
        ref->functions->setMessageHandler(ref, "ch", &RawHandler::onMessage, &handler);
        ref->functions->setDestructionHandler(ref, &DestructionProbe::onDestroyed, &probe);
        EXPECT_TRUE(messenger->hasHandler("ch"));
    }
    EXPECT_EQ(probe.calls, 1);
    EXPECT_FALSE(probe.handlerStillSet);
    EXPECT_TRUE(messenger->hasHandler("other")) << "another registrar's handler stays";
}

// Each case sets what the plug-in side answers and checks the status the channel makes of it,
// along with the request that the handler received.
TEST_F(HostMessengerTest, MethodChannelReadsEveryKindOfAnswer) {
    const auto& codec = ime_mode_switch::StandardMethodCodec::instance();
    struct Case {
        const char* name;
        std::optional<Bytes> answer;  // none: no handler at all
        MethodReply::Status status;
        std::string code;
    };
    // An empty answer and a missing handler both read as notHandled, while bytes that are present
    // but do not decode read as unreadable. A caller can so tell a plug-in without the method from
    // a broken one.
    const Case cases[] = {
        {"success", codec.encodeSuccessEnvelope("ok"), MethodReply::Status::success, ""},
        {"error", codec.encodeErrorEnvelope("E", "went wrong"), MethodReply::Status::error, "E"},
        {"not handled", Bytes{}, MethodReply::Status::notHandled, ""},
        {"no handler", std::nullopt, MethodReply::Status::notHandled, ""},
        {"garbage", Bytes{0xEE, 1}, MethodReply::Status::unreadable, ""},
    };
    const int owner = 0;
    HostMethodChannel channel(messenger, "ch");
    for (const auto& c : cases) {
        handler.received.clear();
        handler.answer = c.answer;
        // The owner stays the same throughout, so setting the handler again replaces that of the
        // case before, and the case with no answer removes it.
        if (c.answer) {
            messenger->setHandler("ch", &RawHandler::onMessage, &handler, &owner);
        } else {
            messenger->removeHandlersOf(&owner);
        }
        // The callback fills this local by reference, so the loop has to run before the iteration
        // ends.
        std::optional<MethodReply> reply;
        channel.invokeMethod("doIt", ime_mode_switch::EncodableList{1}, [&reply](const MethodReply& r) { reply = r; });
        EXPECT_FALSE(reply) << c.name;
        loop->runAll();
        // This must be an ASSERT: the checks below dereference the optional.
        ASSERT_TRUE(reply) << c.name;
        EXPECT_EQ(reply->status, c.status) << c.name;
        EXPECT_EQ(reply->code, c.code) << c.name;
        if (c.status == MethodReply::Status::success) {
            EXPECT_EQ(reply->value, ime_mode_switch::EncodableValue("ok"));
        }
        if (c.status == MethodReply::Status::error) {
            EXPECT_EQ(reply->message, "went wrong");
        }
        // An unreadable answer has no code, so its message is the only thing that explains it.
        if (c.status == MethodReply::Status::unreadable) {
            EXPECT_FALSE(reply->message.empty());
        }
        if (c.answer) {
            ASSERT_EQ(handler.received.size(), 1u) << c.name;
            EXPECT_EQ(codec.decodeMethodCall(handler.received[0]),
                      (ime_mode_switch::MethodCall{"doIt", ime_mode_switch::EncodableList{1}}));
        }
    }
}

}  // namespace
}  // namespace pos
