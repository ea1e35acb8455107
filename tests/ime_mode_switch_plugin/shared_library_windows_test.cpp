/*
 * Tests the built DLL as a Windows host meets it. The loaded image's own export and import tables
 * are read from memory, to check that it offers one function and needs no library beyond those of
 * the system. Then a small host written against the plain C interface registers the plug-in
 * through that export, sends it encoded messages and collects the answers. The order at the end
 * matters: the host is destroyed first and the DLL unloaded after it.
 */
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "host_interface/plugin_host_api.h"
#include "host_interface/standard_method_codec.h"
#include "ime_mode_switch_plugin/plugin_call.h"

namespace ime_mode_switch {
namespace {

const std::string registerExport = "ImeModeSwitchPluginCApiRegisterWithRegistrar";

// The library sits beside this program, as it sits beside the register's program.
std::filesystem::path pluginFile() {
    // With a null module the call gives the path of the running program. It returns the length
    // without the terminator, so the second resize cuts off the unused rest of the buffer.
    std::wstring own(MAX_PATH, L'\0');
    own.resize(GetModuleFileNameW(nullptr, own.data(), static_cast<DWORD>(own.size())));
    return std::filesystem::path(own).parent_path() / IME_MODE_SWITCH_PLUGIN_FILE_NAME;
}

// unique_ptr does not call its deleter for null, so a failed load frees nothing.
struct FreeModule {
    void operator()(HMODULE module) const { FreeLibrary(module); }
};
using Module = std::unique_ptr<std::remove_pointer_t<HMODULE>, FreeModule>;

// The flag makes Windows look for the DLL's own dependencies in the DLL's directory first. It
// needs a full path, which pluginFile() builds from the program's own.
Module loadPlugin() { return Module(LoadLibraryExW(pluginFile().c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH)); }

std::string lowerCase(std::string text) {
    // tolower is undefined for negative values, so each character is taken as unsigned.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Reads the export and import tables of a module as the loader mapped it.
class PeImage {
public:
    // A module handle is the address at which the image is mapped, so the tables can be reached
    // from it by offset. The DOS header at offset 0 says where the NT headers start, which are
    // read in their 64-bit layout.
    explicit PeImage(HMODULE module) : base_(reinterpret_cast<const std::uint8_t*>(module)) {
        const auto* dos = at<IMAGE_DOS_HEADER>(0);
        nt_ = at<IMAGE_NT_HEADERS64>(static_cast<DWORD>(dos->e_lfanew));
    }

    // Names, and the count of all entries (an entry may have no name).
    std::vector<std::string> exportedNames(DWORD& entries) const {
        const auto& directory = nt_->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
        entries = 0;
        // A module without exports has address 0 here; following it would read the DOS header as
        // an export table.
        if (directory.VirtualAddress == 0) return {};
        const auto* exports = at<IMAGE_EXPORT_DIRECTORY>(directory.VirtualAddress);
        // This counts entries exported by number only as well, which the loop over the names
        // cannot see.
        entries = exports->NumberOfFunctions;
        // The table holds offsets of the names, not the names themselves, hence the second at() in
        // the loop.
        const auto* names = at<DWORD>(exports->AddressOfNames);
        std::vector<std::string> result;
        for (DWORD i = 0; i < exports->NumberOfNames; ++i) result.emplace_back(at<char>(names[i]));
        return result;
    }

    // Library name (lower case) to the functions imported from it by name.
    std::map<std::string, std::set<std::string>> imports() const {
        const auto& directory = nt_->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
        std::map<std::string, std::set<std::string>> result;
        if (directory.VirtualAddress == 0) return result;
        // The list carries no count; a descriptor whose Name is 0 ends it.
        for (const auto* library = at<IMAGE_IMPORT_DESCRIPTOR>(directory.VirtualAddress); library->Name != 0;
             ++library) {
            auto& functions = result[lowerCase(at<char>(library->Name))];
            // OriginalFirstThunk keeps the names. The loader overwrites the parallel FirstThunk
            // list with function addresses, so in a loaded module that one no longer leads to any
            // name.
            for (const auto* thunk = at<IMAGE_THUNK_DATA64>(library->OriginalFirstThunk); thunk->u1.AddressOfData != 0;
                 ++thunk) {
                // An import by number has no name to read. It is left out of the set, but its
                // library is still listed.
                if (IMAGE_SNAP_BY_ORDINAL64(thunk->u1.Ordinal)) continue;
                functions.insert(at<IMAGE_IMPORT_BY_NAME>(static_cast<DWORD>(thunk->u1.AddressOfData))->Name);
            }
        }
        return result;
    }

private:
    template <typename T>
    const T* at(DWORD rva) const {
        // The offset counts from the start of the mapped image. It would not fit the bytes of the
        // file on disk, where sections lie at other positions.
        return reinterpret_cast<const T*>(base_ + rva);
    }

    const std::uint8_t* base_;
    const IMAGE_NT_HEADERS64* nt_ = nullptr;
};

TEST(ImeModeSwitchPluginDll, ExportsOnlyItsRegistrationFunction) {
    const Module plugin = loadPlugin();
    ASSERT_TRUE(plugin) << "cannot load " << pluginFile().string() << ": error " << GetLastError();
    DWORD entries = 0;
    // The names are copied into strings, but the module must stay loaded while they are read.
    const auto names = PeImage(plugin.get()).exportedNames(entries);
    EXPECT_EQ(names, std::vector<std::string>{registerExport});
    EXPECT_EQ(entries, 1u) << "no export without a name either";
}

TEST(ImeModeSwitchPluginDll, NeedsOnlySystemLibrariesAndCallsTheWindowsInputFunctions) {
    const Module plugin = loadPlugin();
    ASSERT_TRUE(plugin) << "cannot load " << pluginFile().string() << ": error " << GetLastError();
    const auto imports = PeImage(plugin.get()).imports();

    // A register has no MinGW runtime (libstdc++, libgcc, winpthread): those are linked in.
    std::set<std::string> libraries;
    // Only the names are compared, as a set, so the order in the import table does not matter.
    for (const auto& [library, functions] : imports) libraries.insert(library);
    EXPECT_EQ(libraries, (std::set<std::string>{"imm32.dll", "kernel32.dll", "msvcrt.dll", "user32.dll"}));

    // The wide-character layout load, and nothing of either library beyond the switch.
    EXPECT_EQ(imports.at("user32.dll"),
              (std::set<std::string>{"ActivateKeyboardLayout", "GetForegroundWindow", "LoadKeyboardLayoutW"}));
    EXPECT_EQ(imports.at("imm32.dll"),
              (std::set<std::string>{"ImmGetContext", "ImmGetConversionStatus", "ImmReleaseContext",
                                     "ImmSetConversionStatus", "ImmSetOpenStatus"}));
}

// The least a host does: keeps the handlers set through its registrar, collects the
// answers and, when it is destroyed, drops the handlers before telling the plug-in.
struct MinimalHost : PluginHostRegistrar {
    struct Handler {
        PluginHostMessageHandler function;
        void* userData;
    };

    std::map<std::string, Handler> handlers;
    std::map<std::uintptr_t, std::vector<std::vector<std::uint8_t>>> answers;
    // Raised before use, so the first reply is number 1 and no reply handle is null.
    std::uintptr_t lastReply = 0;
    PluginHostRegistrarDestroyed destroyed = nullptr;
    void* destroyedUserData = nullptr;

    MinimalHost() : PluginHostRegistrar{&table} {}

    // The cast holds because each registrar passed to these functions is the base part of a
    // MinimalHost.
    static MinimalHost& of(PluginHostRegistrarRef registrar) { return *static_cast<MinimalHost*>(registrar); }

    // Every answer to one message; none when no handler took it.
    std::vector<std::vector<std::uint8_t>> send(const std::string& channel, const std::vector<std::uint8_t>& message) {
        const auto handler = handlers.find(channel);
        if (handler == handlers.end()) return {};
        // The reply handle is just this number dressed as a pointer. The host turns it back into a
        // number to file the answer and never follows it.
        const std::uintptr_t reply = ++lastReply;
        handler->second.function(message.data(), message.size(), reinterpret_cast<PluginHostReplyRef>(reply),
                                 handler->second.userData);
        // Only answers given before the handler returned are seen here. If there were none, the
        // lookup adds an empty list, and the caller's count of 1 fails.
        return answers[reply];
    }

    void destroy() {
        handlers.clear();
        if (destroyed) destroyed(this, destroyedUserData);
    }

    static void setHandler(PluginHostRegistrarRef registrar, const char* channel, PluginHostMessageHandler handler,
                           void* userData) {
        // A null handler means removal; setting a channel again replaces its earlier handler.
        if (handler) {
            of(registrar).handlers[channel] = Handler{handler, userData};
        } else {
            of(registrar).handlers.erase(channel);
        }
    }
    static void sendResponse(PluginHostRegistrarRef registrar, PluginHostReplyRef reply, const std::uint8_t* data,
                             std::size_t size) {
        // An answer of size 0 is stored as an empty vector and still counts, which keeps "not
        // handled" apart from no answer at all.
        of(registrar).answers[reinterpret_cast<std::uintptr_t>(reply)].emplace_back(data, data + size);
    }
    static void setDestructionHandler(PluginHostRegistrarRef registrar, PluginHostRegistrarDestroyed callback,
                                      void* userData) {
        // One callback is kept; a later one replaces it.
        of(registrar).destroyed = callback;
        of(registrar).destroyedUserData = userData;
    }

    static const PluginHostRegistrarFunctions table;
};

const PluginHostRegistrarFunctions MinimalHost::table{PLUGIN_HOST_API_VERSION, &MinimalHost::setHandler,
                                                      &MinimalHost::sendResponse, &MinimalHost::setDestructionHandler};

TEST(ImeModeSwitchPluginDll, RegisteredThroughItsExportItAnswersEachCallOnce) {
    Module plugin = loadPlugin();
    ASSERT_TRUE(plugin) << "cannot load " << pluginFile().string() << ": error " << GetLastError();
    // GetProcAddress returns a general function pointer, which has to be cast to the export's real
    // signature before the call. The pointer is valid only while the DLL stays loaded.
    const auto registerWithRegistrar = reinterpret_cast<void (*)(PluginHostRegistrarRef)>(
        reinterpret_cast<void*>(GetProcAddress(plugin.get(), registerExport.c_str())));
    ASSERT_NE(registerWithRegistrar, nullptr);

    MinimalHost host;
    registerWithRegistrar(&host);
    ASSERT_EQ(host.handlers.count("ime_mode_switch"), 1u);
    ASSERT_NE(host.destroyed, nullptr) << "the plug-in must hear when its registrar goes";

    const auto& codec = StandardMethodCodec::instance();
    struct Case {
        const char* name;
        std::vector<std::uint8_t> message;
        std::optional<MethodEnvelope> reply;  // none: answered "not handled"
    };
    // The three cases cover the three kinds of answer: a success envelope, an error envelope, and
    // empty bytes for a message that is no method call.
    const Case cases[] = {
        // English is on every Windows, and Wine activates its own layout for it.
        {"englishIme", codec.encodeMethodCall({"englishIme", {}}), successReply},
        {"unknown name", codec.encodeMethodCall({"klingonIme", {}}), failureReply},
        {"unreadable call", {0xEE, 0x01}, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto answers = host.send("ime_mode_switch", c.message);
        // This must stop the test on failure, as answers[0] is read next.
        ASSERT_EQ(answers.size(), 1u) << c.name;
        if (c.reply) {
            EXPECT_EQ(codec.decodeEnvelope(answers[0]), *c.reply) << c.name;
        } else {
            EXPECT_TRUE(answers[0].empty()) << c.name;
        }
    }

    // This has to come before the unload, since the callback it runs is code inside the DLL.
    // release() then gives up the module, so it is freed once and the result can be checked.
    host.destroy();
    // The plug-in's side of the registrar is gone with it; unloading must not touch it again.
    EXPECT_TRUE(FreeLibrary(plugin.release()));
}

}  // namespace
}  // namespace ime_mode_switch
