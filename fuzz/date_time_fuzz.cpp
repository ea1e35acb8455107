// The ISO-8601 reader: any text reads or fails with its format error (the
// sanitizers catch arithmetic past int64_t), and a moment that reads is
// written in a form that reads back as the same moment.
#include <cstdint>

#include "domain/core/date_time.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto text = fuzzText(data, size);
    const auto value = pos::DateTime::tryParse(text);
    if (!value) return 0;
    // A blank only separates; a text that reads neither starts nor ends in one.
    FUZZ_CHECK(text.front() != ' ' && text.back() != ' ');
    const std::string written = value->toIso8601String();
    const auto again = pos::DateTime::tryParse(written);
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(*again == *value);
    FUZZ_CHECK(again->toIso8601String() == written);
    return 0;
}
