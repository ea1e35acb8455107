/*
 * Tests the built plug-in as a library file, from the outside. One test lists its dynamic symbols
 * with the nm tool and accepts just the registration function. The other has the host load the
 * file and call that function, sends calls over the channel, then unloads the library with a call
 * still waiting.
 */
#include <cstdio>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/plugin_host/host_method_channel.h"
#include "platform/plugin_host/plugin_library.h"
#include "support/queued_dispatcher.h"

namespace pos {
namespace {

const std::string pluginFile = IME_MODE_SWITCH_PLUGIN_FILE;
const std::string registerExport = "ImeModeSwitchPluginCApiRegisterWithRegistrar";

// "address type name" lines of the library's defined dynamic symbols.
std::vector<std::pair<std::string, std::string>> definedDynamicSymbols(const std::string& library) {
    // Error output is joined to the normal output, so a message from nm is parsed like a symbol
    // line and fails the checks on type and name instead of vanishing.
    const std::string command = "nm -D --defined-only '" + library + "' 2>&1";
    // pclose as the deleter ends the pipe on every way out; it is not called for a null pipe.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return {};
    std::string text;
    // A line longer than the buffer arrives in pieces, which text joins again before it is split
    // into lines.
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe.get())) text += buffer;
    std::vector<std::pair<std::string, std::string>> symbols;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string address, type, name;
        fields >> address >> type >> name;
        symbols.emplace_back(type, name);
    }
    return symbols;
}

TEST(ImeModeSwitchPluginLibrary, ExportsOnlyItsRegistrationFunction) {
    const auto symbols = definedDynamicSymbols(pluginFile);
    ASSERT_EQ(symbols.size(), 1u) << "defined dynamic symbols of " << pluginFile;
    // T is nm's letter for a global symbol in the code section, so an exported variable would not
    // pass.
    EXPECT_EQ(symbols[0].first, "T");
    EXPECT_EQ(symbols[0].second, registerExport);
}

std::vector<MethodReply> callAll(const HostMethodChannel& channel, QueuedDispatcher& loop,
                                 const std::vector<std::string>& methods) {
    std::vector<MethodReply> replies;
    for (const auto& method : methods) {
        // Replies arrive in runAll() below, while the vector they are added to still exists.
        channel.invokeMethod(method, {}, [&replies](const MethodReply& r) { replies.push_back(r); });
    }
    loop.runAll();
    return replies;
}

TEST(ImeModeSwitchPluginLibrary, LoadedByTheHostItAnswersOnTheChannelUntilUnloaded) {
    auto loop = std::make_shared<QueuedDispatcher>();
    auto messenger = std::make_shared<HostMessenger>(loop);
    HostMethodChannel channel(messenger, "ime_mode_switch");
    auto library = PluginLibrary::load(pluginFile, registerExport, messenger);
    ASSERT_TRUE(messenger->hasHandler("ime_mode_switch"));

    // The first three are modes the plug-in knows; "x" is not, so only the reply at index 3 is an
    // error.
    const auto replies = callAll(channel, *loop, {"englishIme", "japaneseHalfWidthKatakanaIme", "italianIme", "x"});
    ASSERT_EQ(replies.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(replies[i].status, MethodReply::Status::success) << i;
        EXPECT_TRUE(replies[i].value.isNull()) << i;
    }
    EXPECT_EQ(replies[3].status, MethodReply::Status::error);
    EXPECT_EQ(replies[3].code, "IME Setup Failure");
    EXPECT_EQ(replies[3].message, "Failed to setup language IME");

    // A call still queued when the library goes must find no handler, not freed code.
    std::vector<MethodReply> late;
    channel.invokeMethod("englishIme", {}, [&late](const MethodReply& r) { late.push_back(r); });
    library.reset();
    loop->runAll();
    EXPECT_FALSE(messenger->hasHandler("ime_mode_switch"));
    ASSERT_EQ(late.size(), 1u);
    EXPECT_EQ(late[0].status, MethodReply::Status::notHandled);
}

}  // namespace
}  // namespace pos
