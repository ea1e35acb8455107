#pragma once

#include "host_interface/plugin_host_api.h"

#if defined(_WIN32)
#define IME_MODE_SWITCH_PLUGIN_EXPORT __declspec(dllexport)
#else
#define IME_MODE_SWITCH_PLUGIN_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

// The library's one export: the host calls it once with the registrar that will own the plug-in.
IME_MODE_SWITCH_PLUGIN_EXPORT void ImeModeSwitchPluginCApiRegisterWithRegistrar(PluginHostRegistrarRef registrar);

#ifdef __cplusplus
}
#endif
