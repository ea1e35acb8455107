#pragma once

#include "loopback/loopback_server.h"

namespace pos::test {

// The tests' fake vault and store servers are loopback servers with the
// handlers each test gives them.
using FakeHttpServer = loopback::LoopbackServer;
using loopback::closedPort;
using loopback::SeenRequest;
using loopback::SilentPort;

}  // namespace pos::test
