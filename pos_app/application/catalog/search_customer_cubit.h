#pragma once

#include <string>
#include <utility>

#include "application/catalog/search_term_debounce.h"
#include "domain/core/basic_query.h"
#include "platform/state_holder.h"

namespace pos {

// A customer search's query, the one its table loads: the member finder's and
// the unpaid-orders lookup's.
struct SearchCustomerState {
    BasicQuery query;  // at the start, one without a term
    bool operator==(const SearchCustomerState&) const = default;
};

// Holds a customer search's query. A typed term becomes the query once typing
// has paused (SearchTermDebounce); an unchanged term publishes nothing, so the
// table does not load again.
class SearchCustomerCubit : public StateHolder<SearchCustomerState> {
public:
    explicit SearchCustomerCubit(SearchTermDebounce::Delay delay)
        : StateHolder(SearchCustomerState{}), debounce_(std::move(delay), [this](const std::string& term) {
              emit(SearchCustomerState{BasicQuery(term)});
          }) {}

    void changeSearchTerm(const std::string& text) { debounce_.push(text); }

private:
    SearchTermDebounce debounce_;
};

}  // namespace pos
