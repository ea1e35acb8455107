/*
 * Tries to load plug-in libraries that must be refused and checks that each error gives its
 * reason. The cases go from a relative path, through a missing file and a text file, to a real
 * library without the wanted export. None of them may leave a handler on the messenger.
 */
#include "platform/plugin_host/plugin_library.h"

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "support/queued_dispatcher.h"

namespace pos {
namespace {

TEST(PluginLibrary, RefusesWhatItCannotLoadWithTheReason) {
    // The process id keeps test processes that run at the same time out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("plugin_library_test_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const auto notALibrary = folder / "not_a_library.so";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // load is tried.
    std::ofstream(notALibrary) << "plain text\n";

    struct Case {
        std::string path;
        std::string exportName;
        std::string reason;
    };
    const Case cases[] = {
        {"ime_mode_switch_plugin.so", "ImeModeSwitchPluginCApiRegisterWithRegistrar", "not absolute"},
        {(folder / "missing.so").string(), "ImeModeSwitchPluginCApiRegisterWithRegistrar", "cannot open"},
        {notALibrary.string(), "ImeModeSwitchPluginCApiRegisterWithRegistrar", "cannot open"},
        {IME_MODE_SWITCH_PLUGIN_FILE, "NoSuchRegistration", "has no export NoSuchRegistration"},
    };
    auto messenger = std::make_shared<HostMessenger>(std::make_shared<QueuedDispatcher>());
    // Only the last case gets past opening the file, so it alone reaches the lookup of the export.
    for (const auto& c : cases) {
        try {
            PluginLibrary::load(c.path, c.exportName, messenger);
            ADD_FAILURE() << c.path << " loaded";
        } catch (const PluginLoadError& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
        EXPECT_FALSE(messenger->hasHandler("ime_mode_switch")) << c.path;
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace pos
