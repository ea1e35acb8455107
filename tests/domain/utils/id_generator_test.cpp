#include "domain/utils/id_generator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pos {
namespace {

TEST(IDGenerator, ProposesOneMoreThanTheLargestNumberPaddedToThreeDigits) {
    struct Case {
        std::vector<std::string> numbers;
        const char* next;
    };
    const Case cases[] = {
        {{}, "001"},
        {{"001", "002"}, "003"},
        {{"010", "7"}, "011"},
        // Gaps are not filled: only the largest counts, wherever it stands.
        {{"001", "005"}, "006"},
        {{"040", "003", "012"}, "041"},
        // Entries that are not numbers are skipped.
        {{"A1"}, "001"},
        {{"", "レジ1", "2号機", "1.5", "0x10", "12a"}, "001"},
        {{"A1", "004", "B9"}, "005"},
        // Nothing below 1 raises the largest value.
        {{"-5"}, "001"},
        {{"0", "000"}, "001"},
        // A longer number is not cut.
        {{"999"}, "1000"},
        {{"1234", "99"}, "1235"},
        {{"9223372036854775807"}, "9223372036854775808"},
        // Too large to read as a number: skipped like any other text.
        {{"99999999999999999999", "2"}, "003"},
        // A sign or surrounding blanks still read as the number.
        {{"+8"}, "009"},
        {{" 12 "}, "013"},
        {{"+-3", "--3"}, "001"},
    };
    for (const auto& c : cases) {
        std::string trace;
        for (const auto& n : c.numbers) trace += "[" + n + "]";
        SCOPED_TRACE(trace);
        EXPECT_EQ(IDGenerator::getNextID(c.numbers), c.next);
    }
}

}  // namespace
}  // namespace pos
