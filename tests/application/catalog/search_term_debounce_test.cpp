/*
 * Replays typing against the product and customer search cubits, and against the bare debounce,
 * with timers the test fires by hand, so no test waits in real time. Timers supplies the delay
 * function a holder is built with; it records the length of each wait and queues what should
 * follow. Changing a term only starts a wait, and pass() ends the waits. The table cases run
 * through searched(), which listens to the holder and collects the term of each published query
 * for comparison with the expected list.
 */
#include "application/catalog/search_term_debounce.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "application/catalog/search_customer_cubit.h"
#include "application/catalog/search_product_cubit.h"

namespace pos {
namespace {

// The screen's timers, fired when the test says: each wait ends in the order started.
class Timers {
public:
    // The returned function keeps a pointer to this object, so the Timers must outlive whatever
    // starts waits through it; the tests declare it before the holder.
    SearchTermDebounce::Delay delay() {
        return [this](std::chrono::milliseconds wait, std::function<void()> then) {
            waits.push_back(wait);
            pending.push_back(std::move(then));
        };
    }
    void pass() {
        // The queue is moved out before it is run, so a continuation that starts another wait adds
        // to the next pass instead of growing the vector being iterated.
        auto due = std::move(pending);
        pending.clear();
        for (auto& then : due) then();
    }

    std::vector<std::chrono::milliseconds> waits;
    std::vector<std::function<void()>> pending;
};

// Typing as the finders' fields send it: terms, and pauses (nullopt) after which the timers fire.
using Typing = std::vector<std::optional<std::string>>;

struct DebounceCase {
    const char* name;
    Typing typing;
    std::vector<std::string> searched;
};

// In the burst case three waits are pending when the pause comes, and pass() runs all three, yet
// only the last term may be searched. The last case has no pause, so its two waits never end and
// the expected list is empty.
const DebounceCase kCases[] = {
    {"a burst gives one search, for its last term", {"ｳ", "ｳｰ", "ｳｰﾛﾝ", std::nullopt}, {"ｳｰﾛﾝ"}},
    {"each pause searches what was typed before it", {"お", std::nullopt, "お茶", std::nullopt}, {"お", "お茶"}},
    {"a term typed again after a pause searches nothing new", {"お茶", std::nullopt, "お茶", std::nullopt}, {"お茶"}},
    {"a term typed back within the pause searches nothing new",
     {"お茶", std::nullopt, "お茶x", "お茶", std::nullopt},
     {"お茶"}},
    {"clearing the field searches the empty term", {"0901", std::nullopt, "", std::nullopt}, {"0901", ""}},
    {"nothing is searched before the pause", {"ｳ", "ｳｰ"}, {}},
};

// Runs `typing` through a holder made by `make` and answers the terms its queries carried.
template <typename Holder>
std::vector<std::string> searched(const Typing& typing) {
    Timers timers;
    Holder holder(timers.delay());
    std::vector<std::string> terms;
    // value() throws when a published state carries no term, so publishing a state without one
    // fails the test.
    auto listening = holder.listen([&terms](const auto& state) { terms.push_back(state.query.searchTerm.value()); });
    for (const auto& key : typing) {
        if (key) {
            holder.changeSearchTerm(*key);
        } else {
            timers.pass();
        }
    }
    // This checks the length of each wait that was started, not that one was.
    for (const auto wait : timers.waits) EXPECT_EQ(wait, std::chrono::milliseconds(50));
    return terms;
}

TEST(SearchTermDebounceTest, TheFindersAndTheUnpaidOrdersLookupSearchOnceTypingPauses) {
    for (const DebounceCase& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(searched<SearchProductCubit>(c.typing), c.searched) << "product finder";
        EXPECT_EQ(searched<SearchCustomerCubit>(c.typing), c.searched) << "member finder and unpaid-orders lookup";
    }
}

TEST(SearchTermDebounceTest, TheProductFinderKeepsTheTermBesideItsQueryAndClears) {
    Timers timers;
    SearchProductCubit cubit(timers.delay());
    EXPECT_EQ(cubit.state().query.searchTerm, std::nullopt) << "no term at first: nothing to search";
    cubit.changeSearchTerm("ｳｰﾛﾝ");
    timers.pass();
    EXPECT_EQ(cubit.state().query, BasicQuery(std::string("ｳｰﾛﾝ")));
    EXPECT_EQ(cubit.state().searchTerm, "ｳｰﾛﾝ");
    cubit.clearData();
    EXPECT_EQ(cubit.state(), SearchProductState{});
}

// The field's timer may end after its finder has gone.
TEST(SearchTermDebounceTest, AWaitEndingAfterTheHolderHasGoneDoesNothing) {
    // The timers and the list stand outside the inner block because the queued continuation has to
    // be run after the debounce is destroyed.
    Timers timers;
    std::vector<std::string> terms;
    {
        SearchTermDebounce debounce(timers.delay(), [&terms](const std::string& term) { terms.push_back(term); });
        debounce.push("お茶");
    }
    timers.pass();
    EXPECT_TRUE(terms.empty());
}

}  // namespace
}  // namespace pos
