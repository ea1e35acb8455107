/*
 * Covers reading a device id from a file: a usable file yields its text without the surrounding
 * line ends, and an unusable one yields an error that tells the operator which file and which
 * setting to look at. Files, a named pipe, a device and a folder are tried, with a time limit
 * around the reads that could block. The choice of the file itself is tested through a substitute
 * for the environment lookup.
 */
#include "platform/machine_device_info.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>

#include "platform/time_limit.h"
#include "support/named_pipe.h"
#include "support/temp_folder.h"

namespace pos {
namespace {

// Gives a test its own folder. The pipe is declared after the folder because its path lies inside
// it.
class MachineDeviceInfoTest : public ::testing::Test {
protected:
    // Writes to the same path at each call, so just the latest content exists; binary mode keeps
    // the line ends as given.
    std::filesystem::path file(const std::string& content) {
        auto path = folder / "machine-id";
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    test::TempFolder folder;
    test::NamedPipe pipe{folder / "machine-id.fifo"};
};

TEST_F(MachineDeviceInfoTest, TheDeviceIdIsTheFilesTextWithoutItsLineEnd) {
    const MachineDeviceInfo machine(file("4c4c4544003257108052b4c04f4d3732\n"));
    EXPECT_EQ(machine.deviceId(), "4c4c4544003257108052b4c04f4d3732");
    EXPECT_LE(machine.productId().size(), MachineDeviceInfo::kMaxLength);
    EXPECT_EQ(MachineDeviceInfo(file("4c4c4544003257108052b4c04f4d3732\n")).productId(), machine.productId())
        << "the product id is stable";
}

TEST_F(MachineDeviceInfoTest, AnUnusableFileStopsWithAMessageNamingItAndItsSetting) {
    struct Case {
        const char* what;
        // Called when the case's turn comes: files made up front would overwrite each other at
        // their shared path.
        std::function<std::filesystem::path()> make;
        const char* message;
    };
    const Case cases[] = {
        {"missing", [&] { return folder / "no-such-file"; }, "is missing or cannot be read"},
        {"empty", [&] { return file(""); }, "is empty"},
        {"blank", [&] { return file(" \n\n"); }, "is empty"},
        {"too long", [&] { return file(std::string(51, 'a')); }, "longer than 50"},
        {"not plain text", [&] { return file("abc def"); }, "not plain text"},
        {"control characters", [&] { return file("abc\x01"); }, "not plain text"},
        // A valid id padded past what a device id file can hold is not read whole.
        {"oversized", [&] { return file("abc" + std::string(MachineDeviceInfo::kMaxFileBytes, '\n')); },
         "larger than 4096 bytes"},
        {"a named pipe", [&] { return pipe.path(); }, "is a named pipe, not a regular file"},
        {"endless device", [] { return std::filesystem::path("/dev/zero"); }, "is a device, not a regular file"},
        {"a folder", [&] { return folder.path(); }, "is a folder, not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The reading lambda takes a copy of the path, since a stuck reader could still be using
        // it after this iteration ends.
        const auto path = c.make();
        std::string message;
        try {
            // On a thread of its own: a reader stuck on the file fails the case instead of the whole run.
            const auto id = callWithTimeLimit(
                std::chrono::seconds(10), [path] { return MachineDeviceInfo(path).deviceId(); }, "reading");
            ADD_FAILURE() << "read a device id of " << id.size() << " characters";
        } catch (const DeviceIdError& e) {
            message = e.what();
        } catch (const TimeLimitExceeded&) {
            ADD_FAILURE() << "still reading after 10 s";
        }
        // No message means that a failure has been recorded above, so the text checks would just
        // add noise.
        if (message.empty()) continue;
        EXPECT_NE(message.find(path.string()), std::string::npos) << message;
        EXPECT_NE(message.find("POS_DEVICE_ID_FILE"), std::string::npos) << message;
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
}

TEST_F(MachineDeviceInfoTest, AnIdThatFitsIsReadToTheLastByte) {
    EXPECT_EQ(MachineDeviceInfo(file(std::string(50, 'a'))).deviceId(), std::string(50, 'a'));
    // With a limit of 4096 this makes 4045 line ends, 50 letters and a final line end, exactly
    // 4096 bytes. The id sits at the far end, so a reader that stops early loses part of it.
    const std::string padded = std::string(MachineDeviceInfo::kMaxFileBytes - 51, '\n') + std::string(50, 'b') + "\n";
    ASSERT_EQ(padded.size(), MachineDeviceInfo::kMaxFileBytes);
    EXPECT_EQ(MachineDeviceInfo(file(padded)).deviceId(), std::string(50, 'b'));
}

TEST(MachineDeviceInfoSetting, TheFileIsASettingThatDefaultsToTheMachineId) {
    // The lookup is passed in as a function, so the process environment stays untouched. A
    // variable set to nothing counts the same as one that is not set.
    const auto none = [](const char*) -> const char* { return nullptr; };
    const auto empty = [](const char*) -> const char* { return ""; };
    // Answers to this one name, so a lookup under another name would fall back to the default and
    // fail the test.
    const auto given = [](const char* name) -> const char* {
        return std::string(name) == "POS_DEVICE_ID_FILE" ? "/srv/register-2/machine-id" : nullptr;
    };
    EXPECT_EQ(MachineDeviceInfo::deviceIdFile(none), "/etc/machine-id");
    EXPECT_EQ(MachineDeviceInfo::deviceIdFile(empty), "/etc/machine-id");
    EXPECT_EQ(MachineDeviceInfo::deviceIdFile(given), "/srv/register-2/machine-id");
}

}  // namespace
}  // namespace pos
