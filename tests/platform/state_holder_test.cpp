/*
 * Checks how a holder of one current state tells its listeners about changes. The new state is
 * compared with the held one by value, and listeners are called only when the two differ. A
 * listener is called as long as its Subscription is neither cancelled nor destroyed, and a cancel
 * counts even in the middle of a notification.
 */
#include "platform/state_holder.h"

#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

namespace pos {
namespace {

struct Loading {
    bool operator==(const Loading&) const = default;
};
struct Loaded {
    std::vector<int> rows;
    bool operator==(const Loaded&) const = default;
};
using TableState = std::variant<Loading, Loaded>;

class TableHolder : public StateHolder<TableState> {
public:
    TableHolder() : StateHolder(Loading{}) {}
    using StateHolder::emit;
};

TEST(StateHolder, PublishesReplacementsButNotEqualStates) {
    TableHolder holder;
    std::vector<TableState> seen;
    auto sub = holder.listen([&](const TableState& s) { seen.push_back(s); });

    holder.emit(Loading{});  // equal: not published
    holder.emit(Loaded{{1, 2}});
    holder.emit(Loaded{{1, 2}});  // equal value, new object: not published
    holder.emit(Loaded{{1, 2, 3}});

    // Two, not three: listen does not hand over the state already held, and the two equal emits
    // are dropped.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(std::get<Loaded>(seen[0]).rows, (std::vector<int>{1, 2}));
    EXPECT_EQ(std::get<Loaded>(holder.state()).rows, (std::vector<int>{1, 2, 3}));
}

TEST(StateHolder, ListenersMayUnsubscribeWhileBeingCalled) {
    TableHolder holder;
    std::vector<std::string> calls;
    // Declared ahead of the lambdas, since the first one refers to third before it is assigned.
    Subscription first, second, third;
    first = holder.listen([&](const TableState&) {
        calls.push_back("first");
        first.cancel();  // itself
        third.cancel();  // a later listener of the same notification
    });
    second = holder.listen([&](const TableState&) { calls.push_back("second"); });
    third = holder.listen([&](const TableState&) { calls.push_back("third"); });

    holder.emit(Loaded{{1}});
    holder.emit(Loaded{{2}});
    // The first emit runs first, which cancels itself and third, and then second; the second emit
    // finds only second.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "second"}));
}

TEST(StateHolder, DroppedSubscriptionStopsDelivery) {
    TableHolder holder;
    int calls = 0;
    {
        auto sub = holder.listen([&](const TableState&) { ++calls; });
        holder.emit(Loaded{{1}});
    }
    holder.emit(Loaded{{2}});
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace pos
