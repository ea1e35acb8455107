#pragma once

#include <cstddef>

namespace pos {

// Maps the pages of a buffer about to be written, all in one call and without
// changing what they hold. Written to for the first time, every page is a
// fault of its own, and on a virtual machine a fault costs far more than the
// write. Returns whether the kernel did it; where it cannot, the pages are
// faulted in by the writes as before.
bool prefaultForWriting(const void* data, std::size_t size);

}  // namespace pos
