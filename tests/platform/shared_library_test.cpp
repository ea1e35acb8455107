/*
 * Binds functions of a real shared library by name and calls them, and checks the messages a
 * caller gets when the library or the function is missing. The last test goes through boundOnce,
 * which fills a table of function pointers with a caller's binder and turns a SharedLibraryError
 * into the caller's own exception. A failed attempt is not kept, so the next call binds again; a
 * table once bound is handed out again to later calls at that site.
 */
#include "platform/shared_library.h"

#include <stdexcept>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace pos {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;

// zlib is on every machine the register runs on (Qt needs it).
constexpr const char* kZlib = "libz.so.1";
using ZlibVersion = const char*();

TEST(SharedLibrary, BindsAFunctionThatCanBeCalled) {
    const SharedLibrary library(kZlib);
    ZlibVersion* version = nullptr;
    library.bind(version, "zlibVersion");
    ASSERT_NE(version, nullptr);
    EXPECT_THAT(std::string(version()), ::testing::MatchesRegex("[0-9]+\\.[0-9]+.*"));
}

TEST(SharedLibrary, NamesWhatIsMissing) {
    struct Case {
        const char* soname;
        const char* function;
        std::string expected;
    };
    // The first case throws from the constructor and the second only from bind, so both steps
    // stand in the one try block.
    const Case cases[] = {
        {"libpos-no-such-library.so.9", "anything", "cannot load libpos-no-such-library.so.9"},
        {kZlib, "pos_no_such_function", "libz.so.1 has no function pos_no_such_function"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.soname);
        try {
            const SharedLibrary library(c.soname);
            ZlibVersion* function = nullptr;
            library.bind(function, c.function);
            ADD_FAILURE() << "no error";
        } catch (const SharedLibraryError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.expected));
        }
    }
}

struct ZlibFunctions {
    ZlibVersion* version = nullptr;
};

class CallerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One table per call site, as the print server and the barcode keep theirs.
const ZlibFunctions& zlibBoundOnce(int& attempts, bool fail) {
    return boundOnce<ZlibFunctions>(
        kZlib,
        [&](const SharedLibrary& library, ZlibFunctions& bound) {
            // Counted before the bind, so that an attempt that throws counts too.
            ++attempts;
            library.bind(bound.version, fail ? "pos_no_such_function" : "zlibVersion");
        },
        [](const SharedLibraryError& e) { return CallerError(std::string("barcode: ") + e.what()); });
}

TEST(SharedLibrary, BoundOnceRetriesAfterAFailureAndThenKeepsTheTable) {
    int attempts = 0;
    try {
        zlibBoundOnce(attempts, true);
        ADD_FAILURE() << "no error";
    } catch (const CallerError& e) {
        EXPECT_THAT(e.what(), AllOf(HasSubstr("barcode: "), HasSubstr("pos_no_such_function")));
    }
    const ZlibFunctions& first = zlibBoundOnce(attempts, false);
    ASSERT_NE(first.version, nullptr);
    EXPECT_NE(std::string(first.version()), "");
    // Asks for the missing function, yet nothing throws: the binder does not run again, so
    // attempts stays at 2, one failure and one success.
    const ZlibFunctions& again = zlibBoundOnce(attempts, true);
    EXPECT_EQ(&again, &first);
    EXPECT_EQ(attempts, 2);
}

}  // namespace
}  // namespace pos
