#pragma once

#include "loopback/loopback_pki.h"

namespace pos::test {

using TestPki = loopback::LoopbackPki;

}  // namespace pos::test
