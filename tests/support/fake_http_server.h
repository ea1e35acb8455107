#pragma once

#include <utility>

#include "loopback/loopback_server.h"

namespace pos::test {

// The tests' fake vault and store servers are loopback servers with the
// handlers each test gives them. An idle connection is closed after a second:
// a client that still holds one when the test ends would otherwise keep the
// server's stop waiting for five.
class FakeHttpServer : public loopback::LoopbackServer {
public:
    template <typename... Args>
    explicit FakeHttpServer(Args&&... args) : LoopbackServer(std::forward<Args>(args)...) {
        setKeepAliveSeconds(1);
    }
};
using loopback::closedPort;
using loopback::SeenRequest;
using loopback::SilentPort;

}  // namespace pos::test
