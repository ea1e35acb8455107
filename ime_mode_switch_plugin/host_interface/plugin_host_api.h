#pragma once

// The C interface between the desktop host and a plug-in library. Only plain C
// types cross it, so the host and the plug-in may be built apart.
//
// The host calls a plug-in's registration export with a registrar handle. The
// plug-in sets message handlers on named channels through that registrar and
// answers each message through the reply handle it was given. When the host
// destroys the registrar it first removes every handler set through it, then
// calls the destruction callback, after which the handle is no longer valid.
// Everything runs on the host's UI thread.

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define PLUGIN_HOST_API_VERSION 1u

typedef struct PluginHostRegistrar* PluginHostRegistrarRef;
typedef struct PluginHostReply* PluginHostReplyRef;

// One encoded message on a channel; `reply` must be answered exactly once.
typedef void (*PluginHostMessageHandler)(const uint8_t* message, size_t size, PluginHostReplyRef reply, void* userData);

typedef void (*PluginHostRegistrarDestroyed)(PluginHostRegistrarRef registrar, void* userData);

typedef struct PluginHostRegistrarFunctions {
    uint32_t version;
    // Sets the handler of `channel`; a null handler removes it.
    void (*setMessageHandler)(PluginHostRegistrarRef registrar, const char* channel, PluginHostMessageHandler handler,
                              void* userData);
    // Answers a message; the reply handle is released by this call. An empty
    // answer (size 0) means the message was not handled.
    void (*sendResponse)(PluginHostRegistrarRef registrar, PluginHostReplyRef reply, const uint8_t* data, size_t size);
    // Called once when the host destroys the registrar.
    void (*setDestructionHandler)(PluginHostRegistrarRef registrar, PluginHostRegistrarDestroyed callback,
                                  void* userData);
} PluginHostRegistrarFunctions;

struct PluginHostRegistrar {
    const PluginHostRegistrarFunctions* functions;
};

#ifdef __cplusplus
}
#endif
