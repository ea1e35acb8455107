/*
 * Checks small value types for paging and searching, and the texts made from dates and date
 * ranges.
 */
#include <gtest/gtest.h>

#include "domain/core/basic_query.h"
#include "domain/core/date_time_format.h"
#include "domain/core/pagination.h"
#include "domain/core/time_range_text_field.h"

namespace pos {
namespace {

TEST(Pagination, CopyWithKeepsThePageSize) {
    const Pagination p{2, 20};
    // Only the page number changes: page 2 of 20 rows becomes page 5 of 20 rows.
    EXPECT_EQ(p.copyWith(5), (Pagination{5, 20}));
    EXPECT_EQ(Pagination{}.pageSize, 10);
}

TEST(BasicQuery, AbsentTermDiffersFromEmptyTerm) {
    EXPECT_EQ(BasicQuery(), BasicQuery());
    // No search term and an empty term are different queries, so code must not treat the two as
    // one.
    EXPECT_FALSE(BasicQuery() == BasicQuery(std::string()));
    EXPECT_EQ(BasicQuery("みかん"), BasicQuery("みかん"));
    EXPECT_EQ(BasicQuery("4901").searchTerm, "4901");
    EXPECT_EQ(BasicQuery().searchTerm, std::nullopt);
}

TEST(DateTimeFormat, FormatsTheNumericPatterns) {
    const DateTime t = DateTime::local(2024, 3, 7, 8, 5, 9);
    EXPECT_EQ(DateTimeFormat::format(t, "yyyy-MM-dd"), "2024-03-07");
    EXPECT_EQ(DateTimeFormat::format(t, "yyyy/MM/dd"), "2024/03/07");
    EXPECT_EQ(DateTimeFormat::format(t, "yyyyMMdd HH:mm:ss"), "20240307 08:05:09");
    // Single letters are written without a leading zero, yy keeps the last two digits of the year,
    // and text in single quotes is copied as it is.
    EXPECT_EQ(DateTimeFormat::format(t, "yy/M/d 'at' H"), "24/3/7 at 8");
    EXPECT_EQ(DateTimeFormat::format(DateTime::utc(2024, 3, 6, 23, 0), "yyyy-MM-dd HH"), "2024-03-06 23")
        << "a UTC value is formatted in UTC";
    // A pattern letter the formatter does not support throws, so it cannot slip into the output
    // unnoticed.
    EXPECT_THROW(DateTimeFormat::format(t, "EEE"), std::invalid_argument);
}

TEST(TimeRangeTextField, FormatsARangeForACell) {
    // Only the dates are shown, so 23:59 on the last day does not appear. A range within one day
    // still writes the date twice.
    EXPECT_EQ(TimeRangeTextField::formatInCell({DateTime::local(2024, 3, 1), DateTime::local(2024, 3, 31, 23, 59)}),
              "2024-03-01  ~ 2024-03-31");
    const DateTime day = DateTime::local(2024, 12, 14, 18);
    EXPECT_EQ(TimeRangeTextField::formatInCell({day, day}), "2024-12-14  ~ 2024-12-14");
}

}  // namespace
}  // namespace pos
