#pragma once

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <memory>
#include <string>

namespace pos::test {

inline constexpr std::size_t kStreamPiece = std::size_t{64} * 1024;

// A reply body of `bytes` bytes that reads as JSON, {"data":[],"pad":"xx…"},
// written in pieces as a server streams a long answer. `sent` counts what the
// server got out before the client stopped reading. With `announced` the
// length travels in Content-Length, else the reply is chunked.
inline void streamJson(httplib::Response& res, std::size_t bytes, bool announced,
                       const std::shared_ptr<std::atomic<std::size_t>>& sent) {
    static const std::string head = R"({"data":[],"pad":")";
    static const std::string tail = R"("})";
    auto piece = [bytes](std::size_t offset, std::size_t length) {
        std::string out;
        out.reserve(length);
        for (std::size_t i = offset; i < offset + length; ++i) {
            if (i < head.size()) {
                out += head[i];
            } else if (i >= bytes - tail.size()) {
                out += tail[i - (bytes - tail.size())];
            } else {
                out += 'x';
            }
        }
        return out;
    };
    if (announced) {
        res.set_content_provider(bytes, "application/json",
                                 [piece, sent](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                     const auto text = piece(offset, std::min(length, kStreamPiece));
                                     if (!sink.write(text.data(), text.size())) return false;
                                     *sent += text.size();
                                     return true;
                                 });
        return;
    }
    res.set_chunked_content_provider("application/json",
                                     [piece, sent, bytes](std::size_t offset, httplib::DataSink& sink) {
                                         if (offset >= bytes) {
                                             sink.done();
                                             return true;
                                         }
                                         const auto text = piece(offset, std::min(bytes - offset, kStreamPiece));
                                         if (!sink.write(text.data(), text.size())) return false;
                                         *sent += text.size();
                                         return true;
                                     });
}

}  // namespace pos::test
