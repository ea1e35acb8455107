/*
 * Checks the helpers that ask a stored exception what type it is: a type matches itself and its
 * base types, and a handler runs only on a match.
 */
#include "domain/core/failure_kind.h"

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "domain/core/database_error.h"

namespace pos {
namespace {

// The auto parameter keeps the concrete type of the argument, so the stored copy is not cut down
// to a base type.
std::exception_ptr failureOf(auto thrown) { return std::make_exception_ptr(thrown); }

TEST(FailureKindTest, AKindMatchesItselfAndTheKindsDerivedFromIt) {
    const auto timeout = failureOf(DatabaseTimeoutError("timed out"));
    EXPECT_TRUE(isFailureOf<DatabaseTimeoutError>(timeout));
    EXPECT_TRUE(isFailureOf<DatabaseError>(timeout));
    EXPECT_TRUE(isFailureOf<std::exception>(timeout));
    EXPECT_FALSE(isFailureOf<DatabaseConnectError>(timeout));
    EXPECT_FALSE(isFailureOf<std::logic_error>(timeout));
}

TEST(FailureKindTest, NoFailureAndAThrownNonExceptionAreOfNoKind) {
    // A null pointer means that nothing failed, so it matches no type, not even std::exception.
    EXPECT_FALSE(isFailureOf<std::exception>(nullptr));
    EXPECT_FALSE(isFailureOf<std::exception>(std::make_exception_ptr(42)));
}

TEST(FailureKindTest, TheHandlerSeesTheFailureAndRunsOnlyForItsKind) {
    const auto refused = failureOf(DatabaseError("refused", "23505"));
    std::string seen;
    EXPECT_TRUE(onFailureOf<DatabaseError>(refused, [&](const DatabaseError& e) { seen = e.sqlState(); }));
    EXPECT_EQ(seen, "23505");
    // On a mismatch the call returns false and leaves the handler alone, so seen keeps its earlier
    // text.
    EXPECT_FALSE(onFailureOf<std::logic_error>(refused, [&](const std::logic_error&) { seen = "wrong"; }));
    EXPECT_EQ(seen, "23505");
}

// The matching must not swallow the handler's own exception, which lets a handler replace one
// error by another.
TEST(FailureKindTest, WhatTheHandlerThrowsLeavesTheCall) {
    const auto refused = failureOf(DatabaseError("refused"));
    EXPECT_THROW(onFailureOf<DatabaseError>(refused, [](const DatabaseError&) { throw std::runtime_error("mapped"); }),
                 std::runtime_error);
}

}  // namespace
}  // namespace pos
