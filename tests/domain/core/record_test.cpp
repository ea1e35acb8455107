/*
 * Reads and writes plain structs as JSON from a single list of columns per struct. columns() pairs
 * each key with a member, and the same list drives reading, writing, the field names and the
 * entries. The member's type decides the rules: an optional may be absent or null, a plain one is
 * required, and an enum goes through its table of texts. Bad input must fail with the error type
 * for its cause and never give a changed number.
 */
#include "domain/core/record.h"

#include <limits>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace pos {
namespace {

enum class PaymentKind { cash, credit };

}  // namespace

// A template can only be specialized in a namespace that encloses it, so the unnamed namespace is
// closed before this and opened again after it.
template <>
struct EnumTexts<PaymentKind> {
    static constexpr std::string_view name = "PaymentKind";
    // The stored text is independent of the enumerator's name: credit is kept as CREDIT_CARD. The
    // order here is also the order in which an error message lists the accepted texts.
    static constexpr std::pair<PaymentKind, std::string_view> values[] = {{PaymentKind::cash, "CASH"},
                                                                          {PaymentKind::credit, "CREDIT_CARD"}};
};

namespace {

// The optional members take absent and null keys as no value. codeRM is a plain string, so a
// record without "code" cannot be read.
struct SampleDto {
    std::optional<int64_t> idRM;
    std::string codeRM;  // required
    std::optional<double> rateRM;
    std::optional<bool> activeRM;
    std::optional<DateTime> createdTimeRM;
    std::optional<PaymentKind> kindRM;

    int64_t id() const { return idRM.value_or(-1); }

    // The order of this list is the order of the written keys, so moving a line changes the
    // output.
    static constexpr auto columns() {
        return std::tuple{field("id", &SampleDto::idRM),
                          field("code", &SampleDto::codeRM),
                          field("rate", &SampleDto::rateRM),
                          field("is_active", &SampleDto::activeRM),
                          field("created_time", &SampleDto::createdTimeRM),
                          field("kind", &SampleDto::kindRM)};
    }
};

// Extends the inherited list instead of repeating it. The base columns come first, so "count" is
// written last.
struct CountedDto : SampleDto {
    std::optional<int> countRM;
    static constexpr auto columns() {
        return std::tuple_cat(SampleDto::columns(), std::tuple{field("count", &CountedDto::countRM)});
    }
    // Chooses its own cells for a table row, separate from columns(): just the code and the count,
    // with 0 for a missing count.
    Json getRows() const { return Json{{"code", codeRM}, {"count", countRM.value_or(0)}}; }
};

struct ReadCase {
    const char* name;
    Json map;
    std::optional<int64_t> id;
    std::optional<double> rate;
};

// Reals under an integer key are cut toward zero, so -12.9 gives -12 and not -13, while an integer
// under a real key is simply widened. Null and absent both read as no value.
TEST(Record, ReadsNumbersByTheConversionRules) {
    const ReadCase cases[] = {
        {"integral", {{"code", "A"}, {"id", 12}, {"rate", 8}}, 12, 8.0},
        {"real truncated", {{"code", "A"}, {"id", 12.9}, {"rate", 0.1}}, 12, 0.1},
        {"negative real truncated toward zero", {{"code", "A"}, {"id", -12.9}}, -12, std::nullopt},
        {"null", {{"code", "A"}, {"id", nullptr}, {"rate", nullptr}}, std::nullopt, std::nullopt},
        {"absent", {{"code", "A"}}, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = fromJson<SampleDto>(c.map);
        EXPECT_EQ(r.idRM, c.id);
        EXPECT_EQ(r.rateRM, c.rate);
        EXPECT_EQ(r.id(), c.id.value_or(-1));
    }
}

// Each cause has its own error type: a wrong JSON type or a missing required key, a date that
// cannot be read, and an enum text that is not in the table. Text is not converted to a number,
// even when it looks like one.
TEST(Record, FailsWithTheNamedErrorKind) {
    struct FailCase {
        const char* name;
        Json map;
        enum { type, format, argument } kind;
    };
    const FailCase cases[] = {
        {"required text absent", {{"id", 1}}, FailCase::type},
        {"required text null", {{"code", nullptr}}, FailCase::type},
        {"required text not text", {{"code", 5}}, FailCase::type},
        {"text under an integer key", {{"code", "A"}, {"id", "12"}}, FailCase::type},
        {"text under a real key", {{"code", "A"}, {"rate", "0.1"}}, FailCase::type},
        {"number under a boolean key", {{"code", "A"}, {"is_active", 1}}, FailCase::type},
        {"not a map", Json::array({1, 2}), FailCase::type},
        {"unreadable date", {{"code", "A"}, {"created_time", "31/12/2024"}}, FailCase::format},
        {"unknown enum text", {{"code", "A"}, {"kind", "BITCOIN"}}, FailCase::argument},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            fromJson<SampleDto>(c.map);
            ADD_FAILURE() << "read must fail";
        } catch (const RecordTypeError&) {
            EXPECT_EQ(c.kind, FailCase::type);
        } catch (const RecordFormatError&) {
            EXPECT_EQ(c.kind, FailCase::format);
        } catch (const RecordArgumentError& e) {
            EXPECT_EQ(c.kind, FailCase::argument);
            // The message must name both the refused text and the texts that would have been
            // accepted.
            EXPECT_NE(std::string(e.what()).find("\"BITCOIN\""), std::string::npos);
            EXPECT_NE(std::string(e.what()).find("CASH, CREDIT_CARD"), std::string::npos);
        }
    }
}

TEST(Record, WholeNumbersOutsideTheirTypeFailNamingTheKey) {
    // The JSON reader keeps integers above int64_t as unsigned and reals as
    // doubles; neither may wrap into a different amount.
    struct Case {
        const char* name;
        Json value;
        std::optional<int64_t> read;  // none: the read must fail
    };
    // Doubles near 2^63 are far apart: the next one below is 1024 less and still fits, while 2^63
    // itself is one more than the largest int64_t. That largest value rounds up to 2^63 as a
    // double, so a limit check made in doubles has to exclude its upper end. Wrapping would turn
    // 18446744073709551000 into -616.
    const Case cases[] = {
        {"largest int64_t", Json(std::numeric_limits<int64_t>::max()), std::numeric_limits<int64_t>::max()},
        {"smallest int64_t", Json(std::numeric_limits<int64_t>::min()), std::numeric_limits<int64_t>::min()},
        {"-2^63 as a real", Json(-9223372036854775808.0), std::numeric_limits<int64_t>::min()},
        {"largest real below 2^63", Json(9223372036854774784.0), 9223372036854774784},
        {"2^63 as an integer", Json(uint64_t{9223372036854775808u}), std::nullopt},
        {"largest uint64_t", Json(std::numeric_limits<uint64_t>::max()), std::nullopt},
        {"uint64_t near its top", Json(uint64_t{18446744073709551000u}), std::nullopt},
        {"2^63 as a real", Json(9223372036854775808.0), std::nullopt},
        {"real below -2^63", Json(-9223372036854777856.0), std::nullopt},
        {"1e300", Json(1e300), std::nullopt},
        {"-1e300", Json(-1e300), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Json map{{"code", "A"}, {"id", c.value}};
        if (c.read) {
            EXPECT_EQ(fromJson<SampleDto>(map).idRM, c.read);
            continue;
        }
        try {
            const auto r = fromJson<SampleDto>(map);
            ADD_FAILURE() << "read as " << r.idRM.value_or(0);
        } catch (const RecordReadError& e) {
            // The message has to quote the key, so that the bad column can be found in a wide
            // record.
            EXPECT_NE(std::string(e.what()).find("\"id\""), std::string::npos) << e.what();
        }
    }

    // A narrower member has its own limits.
    EXPECT_EQ(fromJson<CountedDto>(Json{{"code", "A"}, {"count", 2147483647}}).countRM, 2147483647);
    // All of these fit an int64_t but lie one outside the range of int, so the check must use the
    // member's own type. The real is checked like the integers.
    for (const Json& tooBig : {Json(2147483648), Json(-2147483649), Json(2147483648.0)}) {
        EXPECT_THROW(fromJson<CountedDto>(Json{{"code", "A"}, {"count", tooBig}}), RecordReadError) << tooBig;
    }
}

TEST(Record, WritesKeysInDeclaredOrderWithNullsAndStoredTexts) {
    SampleDto r;
    r.codeRM = "4901234567894";
    r.kindRM = PaymentKind::credit;
    r.createdTimeRM = DateTime::parse("2024-03-01 09:05:00");
    const Json map = toJson(r);
    // The dump shows that keys keep the order of columns() and are not sorted, that missing values
    // are written as null, and that the enum appears as its stored text.
    EXPECT_EQ(map.dump(), R"({"id":null,"code":"4901234567894","rate":null,"is_active":null,)"
                          R"("created_time":"2024-03-01T09:05:00.000","kind":"CREDIT_CARD"})");

    const auto back = fromJson<SampleDto>(map);
    // SampleDto has no comparison of its own, so the copy is written again and the two JSON values
    // are compared.
    EXPECT_EQ(toJson(back), map);
    EXPECT_EQ(fromJson<SampleDto>(Json{{"code", "A"}, {"kind", nullptr}}).kindRM, std::nullopt);
}

TEST(Record, FieldsEntriesAndRowsComeFromTheOneFieldList) {
    CountedDto r;
    r.codeRM = "X";
    r.countRM = 3;
    EXPECT_EQ(fields<CountedDto>(),
              (std::vector<std::string>{"id", "code", "rate", "is_active", "created_time", "kind", "count"}));
    const auto e = entries(r);
    // Seven entries, six from the base and one added, so index 1 is "code" and index 6 is "count".
    ASSERT_EQ(e.size(), 7u);
    EXPECT_EQ(e[1].first, "code");
    EXPECT_EQ(e[6].second, 3);
    EXPECT_EQ(fromJson<CountedDto>(toJson(r)).countRM, 3);

    // CountedDto has a getRows() of its own, and its result is used as it is. SampleDto has none
    // and gives an empty result instead of failing to compile.
    EXPECT_EQ(getRows(r).dump(), R"({"code":"X","count":3})");
    EXPECT_TRUE(getRows(SampleDto{}).empty());
}

}  // namespace
}  // namespace pos
