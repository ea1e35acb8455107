#pragma once

#include <exception>
#include <utility>

namespace pos {

// Hands a caught failure to `use` when it is of the kind `Kind` (or a kind
// derived from it) and says whether it was. The one place that rethrows a
// stored failure to learn its kind; `use` runs while the failure is caught,
// so a reference it receives stays valid for the whole call.
template <class Kind, class Use>
bool onFailureOf(const std::exception_ptr& failure, Use&& use) {
    if (!failure) return false;
    try {
        std::rethrow_exception(failure);
    } catch (const Kind& kind) {
        std::forward<Use>(use)(kind);
        return true;
    } catch (...) {
        return false;
    }
}

// Whether a caught failure is of the kind `Kind` (or a kind derived from it).
template <class Kind>
bool isFailureOf(const std::exception_ptr& failure) {
    return onFailureOf<Kind>(failure, [](const Kind&) {});
}

}  // namespace pos
