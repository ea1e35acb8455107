/*
 * Renders a HomeState as text; the header's stream operator prints the same text.
 */
#include "application/home/home_state.h"

namespace pos {

std::string HomeState::describe() const {
    if (isLoading()) return "HomeState.loading()";
    if (const std::string* text = error()) return "HomeState.error(error: " + *text + ")";
    return "HomeState()";
}

}  // namespace pos
