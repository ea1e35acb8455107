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
    static const std::string padding(kStreamPiece, 'x');
    // The piece at `offset`; the padding is copied whole, only the ends are built.
    auto write = [bytes, sent](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
        length = std::min(length, kStreamPiece);
        const bool plain = offset >= head.size() && offset + length <= bytes - tail.size();
        std::string built;
        if (!plain) {
            built = padding.substr(0, length);
            for (std::size_t i = 0; i < length; ++i) {
                const std::size_t at = offset + i;
                if (at < head.size()) built[i] = head[at];
                if (at >= bytes - tail.size()) built[i] = tail[at - (bytes - tail.size())];
            }
        }
        const char* data = plain ? padding.data() : built.data();
        if (!sink.write(data, length)) return false;
        *sent += length;
        return true;
    };
    if (announced) {
        res.set_content_provider(bytes, "application/json",
                                 [write](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                     return write(offset, length, sink);
                                 });
        return;
    }
    res.set_chunked_content_provider("application/json", [write, bytes](std::size_t offset, httplib::DataSink& sink) {
        if (offset >= bytes) {
            sink.done();
            return true;
        }
        return write(offset, bytes - offset, sink);
    });
}

}  // namespace pos::test
