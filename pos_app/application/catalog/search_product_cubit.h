#pragma once

#include <string>
#include <utility>

#include "application/catalog/search_term_debounce.h"
#include "domain/core/basic_query.h"
#include "platform/state_holder.h"

namespace pos {

// The product finder's search: the query its table loads and the term typed.
struct SearchProductState {
    BasicQuery query;  // at the start, one without a term
    std::string searchTerm;
    bool operator==(const SearchProductState&) const = default;
};

// Holds the product finder's query. A typed term becomes the query once
// typing has paused (SearchTermDebounce); an unchanged term publishes
// nothing, so the table does not load again.
class SearchProductCubit : public StateHolder<SearchProductState> {
public:
    explicit SearchProductCubit(SearchTermDebounce::Delay delay)
        : StateHolder(SearchProductState{}), debounce_(std::move(delay), [this](const std::string& term) {
              emit(SearchProductState{BasicQuery(term), term});
          }) {}

    void changeSearchTerm(const std::string& text) { debounce_.push(text); }
    // Back to the first state: no term.
    void clearData() { emit(SearchProductState{}); }

private:
    SearchTermDebounce debounce_;
};

}  // namespace pos
