#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/plugin_host/host_messenger.h"
#include "platform/plugin_host/host_registrar.h"

namespace pos {

class PluginLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A plug-in library loaded by the host and registered with a registrar of its own.
// Destroying it destroys the registrar (the plug-in's handlers and objects go)
// before the library's code is unloaded.
class PluginLibrary {
public:
    // `path` must be absolute: a plug-in is never looked up on a search path.
    // Throws PluginLoadError when the library cannot be opened or lacks the export.
    static std::unique_ptr<PluginLibrary> load(const std::string& path, const std::string& registerExport,
                                               std::shared_ptr<HostMessenger> messenger);

    ~PluginLibrary();
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    const std::string& path() const { return path_; }

private:
    PluginLibrary(std::string path, void* handle) : path_(std::move(path)), handle_(handle) {}

    std::string path_;
    void* handle_;
    std::unique_ptr<HostRegistrar> registrar_;
};

}  // namespace pos
