/*
 * Checks how .env text becomes settings: parsing the lines, turning a bracketed list into bytes,
 * and loading a file within limits on its kind, size and mode. The fixture writes its file
 * readable and writable by the owner alone, because load refuses one that is open to other
 * accounts; tests of other modes change it afterwards. Refusals are checked by their message as
 * well as their type, since the message has to lead the reader to the file and the setting.
 */
#include "infrastructure/config/dot_env.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/setting_file.h"
#include "platform/time_limit.h"
#include "support/named_pipe.h"
#include "support/temp_folder.h"

namespace pos {
namespace {

TEST(DotEnv, AByteOrderMarkFirstIsNotPartOfTheFirstKey) {
    // The literal is split after the mark because a hex escape takes in every hex digit that
    // follows: written together, the E of ENV would become part of \xBF. If the mark stayed in the
    // key, looking up ENV would fail.
    const DotEnv env = DotEnv::parse(
        "\xEF\xBB\xBF"
        "ENV=prod\nDATABASE_HOST=db\n");
    EXPECT_EQ(env.get("ENV"), "prod");
    EXPECT_EQ(env.get("DATABASE_HOST"), "db");
    // Only a mark at the very start is one; elsewhere the bytes are text.
    EXPECT_EQ(DotEnv::parse("A=\xEF\xBB\xBFx\n").get("A"), "\xEF\xBB\xBFx");
}

TEST(DotEnv, AByteListNumberOutsideAByteFailsNamingTheSetting) {
    struct Case {
        const char* text;
        const char* place;
    };
    // Places count from 1, and the first number out of range is the one named: all three in the
    // first list are, and place 1 is reported. The numbers of 23 digits do not fit in 64 bits
    // either, and must be refused rather than wrapped into the range of a byte.
    const Case cases[] = {
        {"[256,-1,300]", "place 1"},
        {"[45,-1]", "place 2"},
        {"[1, 2, 300 ]", "place 3"},
        {"[99999999999999999999999]", "place 1"},
        {"[-99999999999999999999999]", "place 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            const auto bytes = bytesFromListText("CLIENT_KEY", c.text);
            ADD_FAILURE() << "read as " << bytes.size() << " bytes";
        } catch (const DotEnvError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("CLIENT_KEY"), std::string::npos) << message;
            EXPECT_NE(message.find(c.place), std::string::npos) << message;
        }
    }
    // The edges are bytes, and chunks that are no number still read as 0.
    EXPECT_EQ(bytesFromListText("CLIENT_CERT", "[0,255,-0, 7x ,,+5]"),
              (std::vector<unsigned char>{0, 255, 0, 0, 0, 0}));
}

class DotEnvFileTest : public ::testing::Test {
protected:
    // Binary mode keeps the size exact, which the size tests rely on. The stream is a temporary
    // that closes at the end of its statement, so the content is on file before the mode is set to
    // 0600, whatever the umask was.
    std::string file(const std::string& content) {
        const auto path = folder / "register.env";
        std::ofstream(path, std::ios::binary) << content;
        std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::replace);
        return path.string();
    }
    test::TempFolder folder;
    // Its path is made from folder, so folder has to be declared before it.
    test::NamedPipe pipe{folder / "register.env.fifo"};
};

TEST_F(DotEnvFileTest, WhatIsNoSmallRegularFileIsRefusedNamingItAndItsSetting) {
    struct Case {
        const char* what;
        // A function, so that each path and its file are made only when the case runs.
        std::function<std::string()> make;
        const char* message;
    };
    // The oversized file has 8 bytes of entry, 1048576 of padding and a line end, 9 bytes past the
    // limit. The pipe and the device have no end to read up to, so they must be refused by their
    // kind and not by their length.
    const Case cases[] = {
        {"missing", [&] { return (folder / "absent.env").string(); }, "is missing or cannot be read"},
        // Valid entries padded past what a .env file can hold are not read whole.
        {"oversized", [&] { return file("ENV=dev\n" + std::string(DotEnv::kMaxFileBytes, '#') + "\n"); },
         "larger than 1048576 bytes"},
        {"a named pipe", [&] { return pipe.path().string(); }, "is a named pipe, not a regular file"},
        {"endless device", [] { return std::string("/dev/zero"); }, "is a device, not a regular file"},
        {"a folder", [&] { return folder.path().string(); }, "is a folder, not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = c.make();
        std::string message;
        try {
            // On a thread of its own: a reader stuck on the file fails the case instead of the whole run.
            callWithTimeLimit(
                std::chrono::seconds(10), [path] { return DotEnv::load(path); }, "reading");
            ADD_FAILURE() << "loaded";
        } catch (const DotEnvError& e) {
            message = e.what();
        } catch (const TimeLimitExceeded&) {
            ADD_FAILURE() << "still reading after 10 s";
        }
        // Still empty when the load succeeded or timed out; that failure is already recorded and
        // there is no text to check.
        if (message.empty()) continue;
        EXPECT_NE(message.find(path), std::string::npos) << message;
        EXPECT_NE(message.find("POS_ENV_FILE"), std::string::npos) << message;
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
}

// The file holds the database password: one that another account may read
// is refused, with the file and the mode to set, instead of being read.
TEST_F(DotEnvFileTest, AFileOtherAccountsMayReadIsRefusedWithTheModeToSet) {
    struct Case {
        unsigned mode;
        bool loads;
    };
    // A mode loads only when it gives group and others nothing: 0620 is refused although it lets
    // the group write and not read.
    const Case cases[] = {{0600, true}, {0400, true}, {0644, false}, {0640, false}, {0604, false}, {0620, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(octalMode(c.mode));
        const std::string path = file("ENV=dev\n");
        std::filesystem::permissions(path, static_cast<std::filesystem::perms>(c.mode),
                                     std::filesystem::perm_options::replace);
        if (c.loads) {
            EXPECT_EQ(DotEnv::load(path).get("ENV"), "dev");
            continue;
        }
        try {
            DotEnv::load(path);
            ADD_FAILURE() << "loaded";
        } catch (const DotEnvExposedError& e) {
            const std::string message = e.what();
            EXPECT_EQ(e.mode(), c.mode);
            for (const std::string& text :
                 {path, octalMode(c.mode), std::string("0600"), std::string("POS_ENV_FILE")}) {
                EXPECT_NE(message.find(text), std::string::npos) << text << "\n" << message;
            }
        }
    }
}

TEST_F(DotEnvFileTest, AFileOfTheLargestSizeStillLoads) {
    // The head ends in #, so the padding is one long comment and the two entries stay as they are.
    // The padding leaves out the head and the final line end, which brings the text to the limit
    // exactly: the largest size must load, while the oversized case above must not.
    const std::string head = "ENV=dev\nCLIENT_KEY=[45,45]\n#";
    const std::string text = head + std::string(DotEnv::kMaxFileBytes - head.size() - 1, 'x') + "\n";
    ASSERT_EQ(text.size(), DotEnv::kMaxFileBytes);
    const DotEnv env = DotEnv::load(file(text));
    EXPECT_EQ(env.get("ENV"), "dev");
    EXPECT_EQ(env.get("CLIENT_KEY"), "[45,45]");
}

}  // namespace
}  // namespace pos
