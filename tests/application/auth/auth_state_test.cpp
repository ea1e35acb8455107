/*
 * Checks the login state as a value: how copies are made, when two states are equal and how one is
 * written as text. A state is built as one of two variants, then changed through copyWith() or
 * withOutcomes(), which return a new state and leave the old one alone. Equality matters because
 * listeners are told of news by it, and the text form must not give away a staff code.
 */
#include "application/auth/auth_state.h"

#include <gtest/gtest.h>

#include <memory>

namespace pos {
namespace {

const std::string kCode = "700000000000001";

TEST(AuthState, ACopyChangesOnlyTheFourCopiedFieldsAndKeepsVariantUserAndNext) {
    auto user = std::make_shared<const UserDto>(UserDto{.idRM = 5});
    // The second argument sets next, a flag the copy below does not name and must therefore carry
    // over.
    const AuthState authorized = AuthState::authorized(user, true);
    const AuthState failed =
        authorized.copyWith({.barCode = kCode, .errorValue = "Employee account is locked", .isFailure = true});

    EXPECT_TRUE(failed.isAuthorized());
    // Compares pointers: the copy shares the user record instead of duplicating it.
    EXPECT_EQ(failed.user(), user);
    EXPECT_TRUE(failed.flags().next);
    EXPECT_TRUE(failed.flags().isFailure);
    EXPECT_EQ(failed.flags().barCode, kCode);
    EXPECT_EQ(failed.flags().errorValue, "Employee account is locked");
    // An absent change keeps the value.
    EXPECT_EQ(failed.copyWith({.isLoading = true}).flags().errorValue, "Employee account is locked");

    // The same rule from the other variant: naming a bar code and the loading flag neither logs
    // anyone in nor sets next.
    const AuthState loading = AuthState::unAuthorized().copyWith({.barCode = kCode, .isLoading = true});
    EXPECT_FALSE(loading.isAuthorized());
    EXPECT_EQ(loading.user(), nullptr);
    EXPECT_TRUE(loading.flags().isLoading);
    EXPECT_FALSE(loading.flags().next);
}

TEST(AuthState, EqualityComparesTheVariantEveryFieldAndTheUserByIdentity) {
    auto user = std::make_shared<const UserDto>(UserDto{.idRM = 5});
    // Equal contents in a second allocation, so a comparison by value and one by identity give
    // different answers below.
    auto sameValues = std::make_shared<const UserDto>(UserDto{.idRM = 5});
    EXPECT_EQ(AuthState::unAuthorized(), AuthState());
    EXPECT_EQ(AuthState::authorized(user, true), AuthState::authorized(user, true));
    EXPECT_NE(AuthState::authorized(user, true), AuthState::authorized(sameValues, true));
    EXPECT_NE(AuthState::authorized(user, true), AuthState::authorized(user, false));
    // An authorized state without a user still differs from unAuthorized, so a null user must not
    // be read as being logged out.
    EXPECT_NE(AuthState::authorized(nullptr, false), AuthState::unAuthorized());
    EXPECT_NE(AuthState().copyWith({.isFailure = true}), AuthState());
}

TEST(AuthState, AnEndCountedMakesANewStateAndACopyKeepsTheCounts) {
    const AuthOutcomes ended{.start = Outcome{}.next()};
    // Equal login states with a new end are still news to the listeners.
    EXPECT_NE(AuthState().withOutcomes(ended), AuthState());
    // Two ends in a row with otherwise equal fields differ by their count alone, so a repeated
    // failure or success is not swallowed.
    EXPECT_NE(AuthState().withOutcomes(ended), AuthState().withOutcomes(AuthOutcomes{.start = ended.start.next()}));
    EXPECT_EQ(AuthState().withOutcomes(ended).copyWith({.isLoading = true}).outcomes(), ended);
    EXPECT_EQ(AuthState().withOutcomes(ended).describe(), AuthState().describe()) << "the text form lists no counts";
}

TEST(AuthState, TheTextFormListsTheFieldsInOrderWithTheStaffCodeMasked) {
    const AuthState failing = AuthState::unAuthorized().copyWith(
        {.barCode = kCode, .errorValue = "Barcode does not exist", .isFailure = true});
    // This variant prints isFailure before barCode, the authorized one below barCode before
    // isFailure. A code that is set appears as <masked>, an absent one as null.
    EXPECT_EQ(failing.describe(),
              "AuthState.unAuthorized(isFailure: true, barCode: <masked>, isProgress: false, next: false, "
              "isLoading: false, isNotRole3: false, errorValue: Barcode does not exist)");

    auto user = std::make_shared<const UserDto>(UserDto{.emailRM = "a@b.jp", .idRM = 5, .nameRM = "店長"});
    EXPECT_EQ(AuthState::authorized(user, true).describe(),
              "AuthState.authorized(user: UserEntity(id: 5, name: 店長, email: a@b.jp), barCode: null, "
              "isFailure: false, isProgress: false, next: true, isLoading: false, isNotRole3: false, "
              "errorValue: null)");
    // rfind() with position 0 can only match at the start, so this is a prefix check and the
    // remaining fields are left open.
    EXPECT_EQ(AuthState::authorized(nullptr, false).describe().rfind("AuthState.authorized(user: null, ", 0), 0u);
}

}  // namespace
}  // namespace pos
