/*
 * Checks how the network kinds reported by a monitor become online or offline, and how that
 * reaches listeners. A fake monitor feeds the connection service, which answers direct queries and
 * passes change events on; the cubit sits on top of the service and publishes states. The last
 * test stands apart and covers the equality and the handlers of the generic BaseState.
 */
#include <gtest/gtest.h>

#include "application/connectivity/base_state.h"
#include "application/connectivity/connection_cubit.h"
#include "application/connectivity/connection_service.h"

namespace pos {
namespace {

using K = ConnectivityKind;

// The kinds a query returns and the kinds an event carries are set separately: change() notifies
// the listeners but leaves current untouched. A test that needs both to agree sets both.
class FakeMonitor : public ConnectivityMonitor {
public:
    std::vector<K> current;
    std::vector<K> checkConnectivity() override { return current; }
    Subscription onConnectivityChanged(Listener listener) override { return listeners.add(std::move(listener)); }
    void change(const std::vector<K>& kinds) { listeners.notify(kinds); }
    Listeners<std::vector<K>> listeners;
};

TEST(ConnectionService, AQueryAndAChangeEventReadTheKindsDifferently) {
    struct Case {
        const char* name;
        std::vector<K> kinds;
        // The two readings differ for a lone "other" kind: a query counts it as online, a change
        // event as offline.
        Connection query, change;
    };
    const Case cases[] = {
        {"ethernet", {K::ethernet}, Connection::online, Connection::online},
        {"ethernet and another kind", {K::vpn, K::ethernet}, Connection::online, Connection::online},
        {"wifi", {K::wifi}, Connection::online, Connection::online},
        {"mobile", {K::mobile}, Connection::online, Connection::online},
        {"only other", {K::other}, Connection::online, Connection::offline},
        {"none", {K::none}, Connection::offline, Connection::offline},
        {"empty", {}, Connection::offline, Connection::offline},
        {"bluetooth and vpn", {K::bluetooth, K::vpn}, Connection::offline, Connection::offline},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto monitor = std::make_shared<FakeMonitor>();
        monitor->current = c.kinds;
        ConnectionService service(monitor);
        EXPECT_EQ(service.getConnection(), c.query);
        std::vector<Connection> seen;
        auto sub = service.observer([&](Connection value) { seen.push_back(value); });
        monitor->change(c.kinds);
        // Comparing the whole list also checks that one event gives exactly one value, and that
        // subscribing alone gives none.
        EXPECT_EQ(seen, std::vector<Connection>{c.change});
    }
}

// Members are initialised in the order declared, so the monitor must come before the cubit built
// on it, and the list before the subscription that fills it. The listener holds this object's
// address, so a fixture must stay where it was made.
struct CubitFixture {
    std::shared_ptr<FakeMonitor> monitor = std::make_shared<FakeMonitor>();
    ConnectionCubit cubit{std::make_shared<ConnectionService>(monitor)};
    std::vector<ConnectionState> published;
    Subscription sub = cubit.listen([this](const ConnectionState& s) { published.push_back(s); });
};

TEST(ConnectionCubit, PublishesEachChangeOnce) {
    CubitFixture f;
    EXPECT_TRUE(f.cubit.state().isOnline()) << "starts online whatever the network";

    // The first online event is published although the state is already online; the second, equal
    // one is not. Then none gives offline, other reads as offline again and adds nothing, and wifi
    // gives online: five events, three states.
    f.monitor->change({K::ethernet});
    f.monitor->change({K::ethernet});
    f.monitor->change({K::none});
    f.monitor->change({K::other});
    f.monitor->change({K::wifi});

    EXPECT_EQ(f.published, (std::vector<ConnectionState>{ConnectionState::online(), ConnectionState::offline(),
                                                         ConnectionState::online()}));
}

TEST(ConnectionCubit, PublishesNothingAfterClose) {
    CubitFixture f;
    f.monitor->change({K::none});
    f.cubit.close();
    f.monitor->change({K::wifi});
    EXPECT_EQ(f.published, std::vector<ConnectionState>{ConnectionState::offline()});
    // Closing must also remove the cubit's listener from the monitor, so the wifi event above
    // reaches nobody.
    EXPECT_EQ(f.monitor->listeners.size(), 0u);
}

TEST(BaseState, EqualWhenSameVariantAndEqualData) {
    using Rows = std::vector<std::string>;
    EXPECT_EQ(BaseState<Rows>::next(Rows{"a", "b"}), BaseState<Rows>::next(Rows{"a", "b"}));
    EXPECT_NE(BaseState<Rows>::next(Rows{"a", "b"}), BaseState<Rows>::next(Rows{"b", "a"}));
    // Neither side holds data here, so the variant alone makes them differ.
    EXPECT_NE(BaseState<Rows>::next(std::nullopt), BaseState<Rows>::initial());
    EXPECT_NE(BaseState<Rows>::inProgress(), BaseState<Rows>::initial());
    EXPECT_NE(BaseState<int>::next(3), BaseState<int>::initial(3)) << "equal data in another variant";
    EXPECT_NE(BaseState<int>::next(3), BaseState<int>::next(4));
    EXPECT_EQ(BaseState<int>::next(3).data(), 3);
    EXPECT_EQ(BaseState<int>::initial().data(), std::nullopt);
    // The third handler serves the next variant. An in-progress state has no handler here, so the
    // answer is empty and the third one must not be called.
    EXPECT_EQ(BaseState<int>::inProgress().whenOrNull<int>(nullptr, nullptr, [](auto&) { return 1; }), std::nullopt);
    EXPECT_EQ(BaseState<int>::next(4).when([](auto&) { return 0; }, [](auto&) { return 0; },
                                           [](const std::optional<int>& d) { return *d; }),
              4);
}

}  // namespace
}  // namespace pos
