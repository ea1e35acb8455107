/*
 * Checks that converting list text to strings stays bounded on huge or deeply nested input. The
 * fixture sends log lines into one shared vector, cleared before each test, and the tests look at
 * the converter's results, its error texts and those lines. Nesting is limited to sixteen levels,
 * and log lines to 1024 bytes, while a long flat list is still read whole.
 */
#include "domain/dtos/text_to_list_string_converter.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "domain/core/domain_log.h"
#include "domain/core/record_errors.h"

namespace pos {
namespace {

std::vector<std::string> logged;
// The view may not outlive the call, so the line is copied.
void keep(std::string_view line) { logged.emplace_back(line); }

struct ListTextTest : ::testing::Test {
    void SetUp() override {
        logged.clear();
        setDomainLogSink(&keep);
    }
    // Detaches keep so that later code no longer logs into this vector.
    void TearDown() override { setDomainLogSink(nullptr); }
};

std::string lists(size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST_F(ListTextTest, AListNestedPastTheLimitFailsNamingTheColumn) {
    struct Case {
        const char* name;
        Json stored;
    };
    Json deepArray = Json::array();
    // Moving wraps the list built so far without copying it; a copy at each of the 100,000 steps
    // would be quadratic and recurse deeply.
    for (int i = 0; i < 100'000; ++i) deepArray = Json::array({std::move(deepArray)});
    const Case cases[] = {
        {"a hundred thousand levels of text", lists(100'000)},
        {"unclosed", std::string(100'000, '[')},
        {"one past the limit", lists(17)},
        {"a decoded list", std::move(deepArray)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            TextToListStringConverter{}.read(c.stored, "applicable_products");
            ADD_FAILURE() << "read";
        } catch (const RecordReadError& e) {
            EXPECT_NE(std::string(e.what()).find("applicable_products"), std::string::npos) << e.what();
        }
    }
    // Only the outer list is split, so its one element is the text of the fifteen levels inside.
    const auto inner = TextToListStringConverter{}.read(Json(lists(16)), "k");
    EXPECT_EQ(inner, std::vector<std::string>{lists(15)}) << "sixteen levels still read";
}

TEST_F(ListTextTest, TheLogShowsABoundedPrefixOfTheList) {
    std::vector<std::string> codes;
    for (int i = 0; i < 100'000; ++i) codes.push_back("49" + std::to_string(1000000000 + i));
    const Json stored = TextToListStringConverter{}.write(codes);
    EXPECT_EQ(TextToListStringConverter{}.read(stored, "k"), codes) << "the list itself is read whole";
    for (const auto& line : logged) {
        EXPECT_LE(line.size(), 1024u);
    }
    // Counted before the failing read below, and asserted because the next lines index both
    // entries.
    ASSERT_EQ(logged.size(), 2u) << "one line for the write, one for the read";
    // Calling rfind with position 0 makes this a prefix test.
    EXPECT_EQ(logged[0].rfind("list written: [\"491000000000\",\"491000000001\"", 0), 0u) << logged[0].substr(0, 80);
    EXPECT_EQ(logged[1].rfind("list read from \"k\": [\"491000000000\",\"491000000001\"", 0), 0u)
        << logged[1].substr(0, 80);

    // A text that is no list names the column and quotes a bounded part of it.
    try {
        TextToListStringConverter{}.read(Json("[" + std::string(1'000'000, 'x')), "applicable_stores");
        ADD_FAILURE() << "read";
    } catch (const RecordFormatError& e) {
        EXPECT_LE(std::string(e.what()).size(), 1024u);
        EXPECT_NE(std::string(e.what()).find("applicable_stores"), std::string::npos);
    }
}

}  // namespace
}  // namespace pos
