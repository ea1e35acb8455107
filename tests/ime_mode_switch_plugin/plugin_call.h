/*
 * Runs a method call through ImeModeSwitchPlugin with no channel or host in between. The plug-in
 * gets a result object that stores each encoded answer, and the single answer is then decoded for
 * comparison with the two fixed replies.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host_interface/method_call.h"
#include "host_interface/method_result.h"
#include "host_interface/standard_method_codec.h"
#include "ime_mode_switch_plugin.h"

namespace ime_mode_switch {

inline const MethodEnvelope successReply = MethodSuccess{};
inline const MethodEnvelope failureReply = MethodError{"IME Setup Failure", "Failed to setup language IME", {}};

// Drives the plug-in's call handling directly over `Api` and collects every answer it sends.
template <typename Api>
struct PluginCall {
    Api api;
    std::ostringstream out;
    std::vector<std::vector<std::uint8_t>> answers;

    void call(const std::string& method, EncodableValue arguments = {}) {
        // Each call gets a new plug-in over the same api and out. Answers of several calls add up,
        // so onlyReply() suits an object used for one call.
        ImeModeSwitchPlugin plugin(api, out);
        plugin.handleMethodCall(MethodCall{method, std::move(arguments)},
                                std::make_unique<MethodResult>([this](std::vector<std::uint8_t> answer) {
                                    answers.push_back(std::move(answer));
                                }));
    }

    MethodEnvelope onlyReply() const {
        // A failed EXPECT does not stop here; with no answer, at(0) throws instead of reading past
        // the end.
        EXPECT_EQ(answers.size(), 1u) << "every call gets exactly one reply";
        return StandardMethodCodec::instance().decodeEnvelope(answers.at(0));
    }
};

}  // namespace ime_mode_switch
