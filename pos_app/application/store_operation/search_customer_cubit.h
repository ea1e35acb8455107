#pragma once

#include <string>

#include "domain/core/basic_query.h"
#include "platform/state_holder.h"

namespace pos {

// The unpaid-orders lookup's search: the query its table loads.
struct SearchCustomerState {
    BasicQuery query;  // at the start, one without a term
    bool operator==(const SearchCustomerState&) const = default;
};

// Holds the lookup's query; an unchanged term publishes nothing, so the table
// does not load again. The page waits for typing to pause before it calls.
class SearchCustomerCubit : public StateHolder<SearchCustomerState> {
public:
    SearchCustomerCubit() : StateHolder(SearchCustomerState{}) {}

    void changeSearchTerm(const std::string& text) { emit(SearchCustomerState{BasicQuery(text)}); }
};

}  // namespace pos
