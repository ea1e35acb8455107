#include "infrastructure/config/dot_env.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace pos {
namespace {

TEST(DotEnv, AByteOrderMarkFirstIsNotPartOfTheFirstKey) {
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

}  // namespace
}  // namespace pos
