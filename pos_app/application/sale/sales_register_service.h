#pragma once

namespace pos {

// The sale-registration screens' service. It has no operations; its
// registration creates the demonstration repositories those screens read.
class SalesRegisterService {};

}  // namespace pos
