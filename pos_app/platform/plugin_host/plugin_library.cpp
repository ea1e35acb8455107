/*
 * Loads a plug-in library, finds its registration function by name and calls it with a new
 * registrar. The platform's loader sits behind three small functions with the same signatures on
 * Windows and elsewhere, so load and the destructor are written once.
 */
#include "platform/plugin_host/plugin_library.h"

#include <filesystem>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace pos {
namespace {

using RegisterFunction = void (*)(PluginHostRegistrarRef);

#ifdef _WIN32
// The altered search path makes Windows look for the plug-in's own dependencies in the plug-in's
// folder first; the flag needs the absolute path that load insists on.
void* openLibrary(const std::string& path, std::string& error) {
    HMODULE module =
        LoadLibraryExW(std::filesystem::u8path(path).wstring().c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!module) error = "error " + std::to_string(GetLastError());
    return module;
}
void* findSymbol(void* handle, const std::string& name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name.c_str()));
}
void closeLibrary(void* handle) { FreeLibrary(static_cast<HMODULE>(handle)); }
#else
void* openLibrary(const std::string& path, std::string& error) {
    // RTLD_NOW makes an unresolved symbol fail here instead of in a later call, and RTLD_LOCAL
    // keeps the plug-in's symbols out of the lookup of libraries loaded after it.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // dlerror clears its message when read, so it is called once and the result kept.
        const char* reason = dlerror();
        error = reason ? reason : "unknown error";
    }
    return handle;
}
void* findSymbol(void* handle, const std::string& name) { return dlsym(handle, name.c_str()); }
void closeLibrary(void* handle) { dlclose(handle); }
#endif

}  // namespace

std::unique_ptr<PluginLibrary> PluginLibrary::load(const std::string& path, const std::string& registerExport,
                                                   std::shared_ptr<HostMessenger> messenger) {
    if (!std::filesystem::path(path).is_absolute()) {
        throw PluginLoadError("plug-in path is not absolute: " + path);
    }
    std::string error;
    void* handle = openLibrary(path, error);
    if (!handle) throw PluginLoadError("cannot open plug-in " + path + ": " + error);
    // From here the object owns the handle: a missing export throws below and the destructor
    // closes the library.
    std::unique_ptr<PluginLibrary> library(new PluginLibrary(path, handle));

    auto registerWithRegistrar = reinterpret_cast<RegisterFunction>(findSymbol(handle, registerExport));
    if (!registerWithRegistrar) throw PluginLoadError("plug-in " + path + " has no export " + registerExport);
    library->registrar_ = std::make_unique<HostRegistrar>(std::move(messenger));
    registerWithRegistrar(library->registrar_->ref());
    return library;
}

PluginLibrary::~PluginLibrary() {
    // Must be explicit: members are destroyed after the destructor's body, so the plug-in's
    // destruction callback would otherwise run once its code was unloaded.
    registrar_.reset();
    closeLibrary(handle_);
}

}  // namespace pos
