#include "platform/memory_prefault.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace pos {

bool prefaultForWriting(const void* data, std::size_t size) {
#ifdef MADV_POPULATE_WRITE
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (!data || pageSize <= 0) return false;
    const auto page = static_cast<std::uintptr_t>(pageSize);
    // Only the whole pages inside the buffer: a page it shares with the
    // mapping before or after it is not the buffer's to map.
    const auto from = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t start = (from + page - 1) & ~(page - 1);
    const std::uintptr_t end = (from + size) & ~(page - 1);
    if (end <= start) return false;
    // The pages are made present and writable; their contents stay as they are.
    // madvise takes a pointer to change nothing through: it only maps.
    void* first = const_cast<char*>(static_cast<const char*>(data)) + (start - from);
    return madvise(first, end - start, MADV_POPULATE_WRITE) == 0;
#else
    (void)data;
    (void)size;
    return false;
#endif
}

}  // namespace pos
