#pragma once

#include <exception>

#include <gtest/gtest.h>

#include "domain/core/failure_kind.h"
namespace pos::test {

// Runs `call`, which must fail with `Outer`, and answers the cause kept inside
// that failure (null when it keeps none).
template <typename Outer, typename Call>
std::exception_ptr nestedCauseOf(Call&& call) {
    try {
        call();
    } catch (const Outer& failure) {
        try {
            std::rethrow_if_nested(failure);
        } catch (...) {
            return std::current_exception();
        }
        return nullptr;
    }
    ADD_FAILURE() << "the call did not fail";
    return nullptr;
}

template <typename Kind>
bool holds(const std::exception_ptr& error) {
    return isFailureOf<Kind>(error);
}

}  // namespace pos::test
