/*
 * Checks how date texts are read, written, compared and limited, mostly through tables of texts. A
 * value carries its moment and whether it is UTC, and both count for equality. Several expected
 * values rely on the process running at UTC+9, so another time zone would make them fail.
 * Unreadable or too distant texts must throw RecordFormatError instead of giving a nearby date.
 */
#include "domain/core/date_time.h"

#include <limits>

#include <gtest/gtest.h>

#include "domain/core/record_errors.h"

namespace pos {
namespace {

// One text, its canonical form and its kind. A text with a zone always becomes UTC in this table,
// even when the zone is the local +09:00; a text without one stays local.
struct ParseCase {
    const char* text;
    const char* written;  // toIso8601String of the parsed value
    bool utc;
};

// Tests run in Asia/Tokyo (UTC+9, no daylight saving).
const ParseCase kParseCases[] = {
    {"2024-03-01T12:34:56", "2024-03-01T12:34:56.000", false},
    {"2024-03-01 12:34:56", "2024-03-01T12:34:56.000", false},
    {"2024-03-01T12:34:56.7", "2024-03-01T12:34:56.700", false},
    {"2024-03-01 12:34:56.123456", "2024-03-01T12:34:56.123456", false},
    {"2024-03-01T12:34:56.120000", "2024-03-01T12:34:56.120", false},
    {"2024-03-01T12:34:56.1234564", "2024-03-01T12:34:56.123456", false},
    {"2024-03-01T12:34:56.1234565", "2024-03-01T12:34:56.123457", false},
    {"2024-03-01", "2024-03-01T00:00:00.000", false},
    {"20240301T1234", "2024-03-01T12:34:00.000", false},
    {"2024-03-01T12:34:56Z", "2024-03-01T12:34:56.000Z", true},
    {"2024-03-01 12:34:56.5z", "2024-03-01T12:34:56.500Z", true},
    {"2024-03-01T12:34:56+09:00", "2024-03-01T03:34:56.000Z", true},
    {"2024-03-01 12:34:56+09", "2024-03-01T03:34:56.000Z", true},
    {"2024-03-01T00:30:00-0130", "2024-03-01T02:00:00.000Z", true},
    {"2024-02-29T23:59:59.999", "2024-02-29T23:59:59.999", false},
    {"1969-12-31T23:59:59.000001Z", "1969-12-31T23:59:59.000001Z", true},
};

// Offsets are taken off to reach UTC: 12:34:56+09:00 is 03:34:56Z, and 00:30-0130 is 02:00Z. The
// written fraction has three digits, or six when the microseconds need them. A seventh digit
// rounds, so .1234564 ends in 456 and .1234565 in 457.
TEST(DateTime, ParsesIsoTextsAndWritesTheCanonicalForm) {
    for (const auto& c : kParseCases) {
        SCOPED_TRACE(c.text);
        const DateTime value = DateTime::parse(c.text);
        EXPECT_EQ(value.isUtc(), c.utc);
        EXPECT_EQ(value.toIso8601String(), c.written);
        EXPECT_EQ(DateTime::parse(value.toIso8601String()), value) << "a written value reads back the same";
    }
}

TEST(DateTime, SpaceAndTSeparatorsGiveTheSameMoment) {
    EXPECT_EQ(DateTime::parse("2023-11-05 08:00:00.250"), DateTime::parse("2023-11-05T08:00:00.250"));
    // 21:00 local time is 12:00 UTC at nine hours ahead, so the moments agree although == says
    // otherwise.
    EXPECT_TRUE(DateTime::parse("2024-03-01T21:00:00").isAtSameMomentAs(DateTime::parse("2024-03-01T12:00:00Z")));
    EXPECT_FALSE(DateTime::parse("2024-03-01T21:00:00") == DateTime::parse("2024-03-01T12:00:00Z"))
        << "a local and a UTC value are not equal even at the same moment";
}

TEST(DateTime, RejectsUnreadableTexts) {
    // Days outside the month are refused and not carried over: February 30 does not turn into
    // March 1. The other rows need a four-digit year, a digit after the fraction's point, a
    // two-digit zone hour and nothing left over at the end.
    const char* bad[] = {"",
                         "yesterday",
                         "2024-13-01",
                         "2024-02-30",
                         "2023-02-29",
                         "2024-03-01T25:00:00",
                         "2024-03-01T12:60:00",
                         "2024-03-01X12:00:00",
                         "2024-03-01T12:00:00.",
                         "2024-03-01T12:00:00+9",
                         "24-03-01",
                         "2024-03-01T12:00:00 junk"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_THROW(DateTime::parse(text), RecordFormatError);
        // tryParse fails on the same texts but reports it by an empty result instead of an
        // exception.
        EXPECT_FALSE(DateTime::tryParse(text).has_value());
    }
}

TEST(DateTime, ReadsOnlyMomentsTheMicrosecondCountCanHold) {
    // The last microsecond an int64_t counts from 1970, and far years inside it.
    const char* fit[] = {"+294247-01-10T04:00:54.775807Z", "-290000-01-01T00:00:00.000Z", "+100000-06-15T12:00:00.000"};
    for (const char* text : fit) {
        SCOPED_TRACE(text);
        const DateTime value = DateTime::parse(text);
        EXPECT_EQ(value.toIso8601String(), text);
        EXPECT_EQ(DateTime::parse(value.toIso8601String()), value);
    }
    // Ties the last readable text to the largest count itself, so the limit is exact to the
    // microsecond.
    EXPECT_EQ(DateTime::parse("+294247-01-10T04:00:54.775807Z").microsecondsSinceEpoch(),
              std::numeric_limits<int64_t>::max());

    // The first text is one microsecond past the limit. The last one has the largest clock time
    // that fits, but its -01:00 zone moves the moment an hour later, so the limit has to hold
    // after the offset is applied.
    const char* beyond[] = {"+294247-01-10T04:00:54.775808Z",
                            "+294247-01-10T04:00:55Z",
                            "+300000-01-01",
                            "+300000-01-01T00:00:00Z",
                            "-300000-01-01",
                            "+999999-12-31T23:59:59.999999Z",
                            "+294247-01-10T04:00:54.775807-01:00"};
    for (const char* text : beyond) {
        SCOPED_TRACE(text);
        EXPECT_THROW(DateTime::parse(text), RecordFormatError);
    }
}

TEST(DateTime, ABlankStandsOnlyBeforeAZone) {
    EXPECT_EQ(DateTime::parse("2024-03-01 12:00:00 Z"), DateTime::parse("2024-03-01T12:00:00Z"));
    EXPECT_EQ(DateTime::parse("2024-03-01 21:00:00 +09:00"), DateTime::parse("2024-03-01T12:00:00Z"));
    for (const char* text : {"2024-03-01T12:00:00 ", "2024-03-01 12:00 ", "2024-03-01T12 ", "2024-03-01 "}) {
        // The quotes make the trailing blank visible in a failure message.
        SCOPED_TRACE(std::string("\"") + text + "\"");
        EXPECT_THROW(DateTime::parse(text), RecordFormatError);
    }
}

// 20:15 UTC plus nine hours is 05:15 on the next day, and on December 31 that changes the day, the
// month and the year at once.
TEST(DateTime, LocalPartsFollowTheProcessTimeZone) {
    const DateTime utc = DateTime::utc(2024, 12, 31, 20, 15, 0);
    const DateTime::Parts local = utc.toLocal().parts();
    EXPECT_EQ(local.year, 2025);
    EXPECT_EQ(local.month, 1);
    EXPECT_EQ(local.day, 1);
    EXPECT_EQ(local.hour, 5);
    EXPECT_EQ(DateTime::local(2025, 1, 1, 5, 15), utc.toLocal());
    EXPECT_EQ(DateTime::utc(2024, 1, 1).parts().weekday, 1);  // a Monday
}

}  // namespace
}  // namespace pos
