#include "platform/instance_source.h"

#include <stdexcept>

#include <gtest/gtest.h>

namespace pos {
namespace {

// Keeps at most one int by type, and can be given another one at any time.
struct Keeper {
    int* current = nullptr;
    template <typename T>
    T& get() {
        if (current == nullptr) throw std::runtime_error("nothing kept");
        return *current;
    }
};

TEST(InstanceSource, FindsTheKeptInstanceAtEachUseNeverAtItsMaking) {
    Keeper keeper;
    const InstanceSource<int> source(keeper);
    EXPECT_THROW(source.get(), std::runtime_error) << "made before there is an instance, failing only at its use";

    int first = 1;
    int second = 2;
    keeper.current = &first;
    EXPECT_EQ(&source.get(), &first);
    keeper.current = &second;
    EXPECT_EQ(&source.get(), &second);
}

}  // namespace
}  // namespace pos
