#include "platform/memory_prefault.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

namespace pos {
namespace {

// A fresh private mapping: none of its pages is present until touched.
class FreshPages {
public:
    explicit FreshPages(std::size_t pages) : size_(pages * pageSize()) {
        data_ = mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    }
    ~FreshPages() {
        if (data_ != MAP_FAILED) munmap(data_, size_);
    }
    FreshPages(const FreshPages&) = delete;
    FreshPages& operator=(const FreshPages&) = delete;

    static std::size_t pageSize() { return static_cast<std::size_t>(sysconf(_SC_PAGESIZE)); }
    bool ok() const { return data_ != MAP_FAILED; }
    char* bytes() const { return static_cast<char*>(data_); }

    // Which of the pages are in memory now.
    std::vector<bool> present() const {
        std::vector<unsigned char> flags(size_ / pageSize());
        std::vector<bool> result(flags.size());
        if (mincore(data_, size_, flags.data()) != 0) return result;
        for (std::size_t i = 0; i < flags.size(); ++i) result[i] = (flags[i] & 1) != 0;
        return result;
    }

private:
    std::size_t size_;
    void* data_;
};

TEST(MemoryPrefault, MapsEveryWholePageOfTheBufferAndNoneOutsideIt) {
    const std::size_t page = FreshPages::pageSize();
    struct Case {
        const char* name;
        std::size_t offset;  // where the buffer starts in the mapping
        std::size_t size;
        std::vector<bool> present;  // of the mapping's six pages, afterwards
        bool done;
    };
    const Case cases[] = {
        {"whole pages", page, 4 * page, {false, true, true, true, true, false}, true},
        // The pages it only shares with what lies before or after it are left alone.
        {"starts and ends inside a page", page + 100, 3 * page, {false, false, true, true, false, false}, true},
        {"less than a page", page + 100, page / 2, {false, false, false, false, false, false}, false},
        {"empty", page, 0, {false, false, false, false, false, false}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshPages mapping(6);
        ASSERT_TRUE(mapping.ok());
        ASSERT_EQ(mapping.present(), std::vector<bool>(6, false)) << "a fresh mapping is not in memory yet";
        EXPECT_EQ(prefaultForWriting(mapping.bytes() + c.offset, c.size), c.done);
        EXPECT_EQ(mapping.present(), c.present);
    }
}

TEST(MemoryPrefault, LeavesWhatTheBufferHoldsAsItWas) {
    const std::size_t page = FreshPages::pageSize();
    FreshPages mapping(4);
    ASSERT_TRUE(mapping.ok());
    // Half of it written already.
    std::memset(mapping.bytes(), 0x5a, 2 * page);
    EXPECT_TRUE(prefaultForWriting(mapping.bytes(), 4 * page));
    for (std::size_t i = 0; i < 4 * page; ++i) {
        ASSERT_EQ(mapping.bytes()[i], i < 2 * page ? 0x5a : 0) << "byte " << i;
    }
}

TEST(MemoryPrefault, RefusesNoBuffer) { EXPECT_FALSE(prefaultForWriting(nullptr, 1 << 20)); }

}  // namespace
}  // namespace pos
