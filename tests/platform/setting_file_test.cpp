#include "platform/setting_file.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace pos {
namespace {

// The kernel's files say they are empty and are not: what is read is sized by
// what comes, never by what the file said or by the limit alone.
TEST(SettingFile, AFileLongerThanItsStatedSizeIsReadWholeUpToTheLimit) {
    const std::string status = readSettingFile("/proc/self/status", std::size_t{1} << 20);
    ASSERT_GT(status.size(), 256U) << "read past its stated size of zero";
    EXPECT_EQ(status.rfind("Name:", 0), 0U) << status.substr(0, 40);
    EXPECT_EQ(status.back(), '\n') << "to its last line";

    try {
        const std::string cut = readSettingFile("/proc/self/status", 64);
        ADD_FAILURE() << "read " << cut.size() << " bytes of a file larger than the limit";
    } catch (const SettingFileError& e) {
        EXPECT_STREQ(e.what(), "is larger than 64 bytes");
    }
}

}  // namespace
}  // namespace pos
