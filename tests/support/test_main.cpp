#include <cstdlib>
#include <ctime>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Local wall-clock times are those of a register in Japan, whatever the machine's zone.
    setenv("TZ", "Asia/Tokyo", 1);
    tzset();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
