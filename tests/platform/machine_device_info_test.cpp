#include "platform/machine_device_info.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/temp_folder.h"

namespace pos {
namespace {

class MachineDeviceInfoTest : public ::testing::Test {
protected:
    std::filesystem::path file(const std::string& content) {
        const auto path = folder / "machine-id";
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    test::TempFolder folder;
};

TEST_F(MachineDeviceInfoTest, TheDeviceIdIsTheFilesTextWithoutItsLineEnd) {
    const MachineDeviceInfo machine(file("4c4c4544003257108052b4c04f4d3732\n"));
    EXPECT_EQ(machine.deviceId(), "4c4c4544003257108052b4c04f4d3732");
    EXPECT_LE(machine.productId().size(), MachineDeviceInfo::kMaxLength);
    EXPECT_EQ(MachineDeviceInfo(file("4c4c4544003257108052b4c04f4d3732\n")).productId(), machine.productId())
        << "the product id is stable";
}

TEST_F(MachineDeviceInfoTest, AnUnusableFileStopsWithAMessageNamingIt) {
    struct Case {
        const char* what;
        std::optional<std::string> content;  // none: no file at all
        const char* message;
    };
    const Case cases[] = {
        {"missing", std::nullopt, "is missing or cannot be read"},
        {"empty", "", "is empty"},
        {"blank", " \n\n", "is empty"},
        {"too long", std::string(51, 'a'), "longer than 50"},
        {"not plain text", "abc def", "not plain text"},
        {"control characters", "abc\x01", "not plain text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto path = c.content ? file(*c.content) : folder / "no-such-file";
        try {
            MachineDeviceInfo machine(path);
            ADD_FAILURE() << "read a device id: " << machine.deviceId();
        } catch (const DeviceIdError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(path.string()), std::string::npos) << message;
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
        }
    }
    EXPECT_EQ(MachineDeviceInfo(file(std::string(50, 'a'))).deviceId(), std::string(50, 'a'));
}

TEST(MachineDeviceInfoSetting, TheFileIsASettingThatDefaultsToTheMachineId) {
    const auto none = [](const char*) -> const char* { return nullptr; };
    const auto empty = [](const char*) -> const char* { return ""; };
    const auto given = [](const char* name) -> const char* {
        return std::string(name) == "POS_DEVICE_ID_FILE" ? "/srv/register-2/machine-id" : nullptr;
    };
    EXPECT_EQ(MachineDeviceInfo::deviceIdFile(none), "/etc/machine-id");
    EXPECT_EQ(MachineDeviceInfo::deviceIdFile(empty), "/etc/machine-id");
    EXPECT_EQ(MachineDeviceInfo::deviceIdFile(given), "/srv/register-2/machine-id");
}

}  // namespace
}  // namespace pos
