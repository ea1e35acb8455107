/*
 * Shows that a slow store server does not delay product lookups, because network calls and
 * database reads run on separate workers. A local HTTP server holds back its answer to a coupon
 * check while a lookup submitted afterwards has to complete. The handler is then let go, and the
 * check must still deliver its result.
 */
#include "platform/network_worker.h"

#include <chrono>
#include <future>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "infrastructure/config/flavor.h"
#include "infrastructure/config/startup_settings.h"
#include "infrastructure/http/store_server_client.h"
#include "infrastructure/impl_repositories/local_product_repository_impl.h"
#include "infrastructure/impl_repositories/store_database.h"
#include "platform/store_worker.h"
#include "support/fake_http_server.h"
#include "support/inline_dispatcher.h"

namespace pos {
namespace {

using namespace std::chrono_literals;

// Lets a stalled handler answer, at the latest when the test ends.
struct Release {
    std::promise<void> promise;
    std::shared_future<void> released = promise.get_future().share();
    bool done = false;
    void now() {
        // Setting a promise twice throws, and the destructor comes here again after a test has
        // already called now, so the flag makes the second call harmless.
        if (!done) promise.set_value();
        done = true;
    }
    ~Release() { now(); }
};

TEST(NetworkWorker, AStalledStoreServerNeverHoldsUpTheNextScansLookup) {
    test::StoreDatabase database;
    database.exec(
        "INSERT INTO products (id, code, name_full_size_14, price, tax_percentage) "
        "VALUES (1, '4901234567894', 'お茶', 150, 8)");

    test::FakeHttpServer server;
    // Declared after the server and so destroyed before it, which lets a waiting handler go first.
    Release release;
    server.on("POST", "/api/coupons/check-used",
              [released = release.released](const httplib::Request&, httplib::Response& res) {
                  // Blocks the server's handling of this request until the test releases it; the
                  // shared future is the handler's own copy.
                  released.wait();
                  res.set_content(R"({"data":[]})", "application/json");
              });
    server.start();
    Flavor flavor;
    flavor.baseUrl = server.baseUrl("api/");
    flavor.apiToken = "token";
    const auto storeServer = StoreServerClient::build(flavor, StartupSettings{});
    LocalProductRepositoryImpl products(database.registry);

    // Results are handed back on the thread that dispatches them, here a worker's, so they travel
    // to the test through promises.
    auto inline_ = std::make_shared<InlineDispatcher>();
    std::promise<long> checked;
    std::promise<std::string> scanned;
    const auto fail = [](std::exception_ptr) { ADD_FAILURE() << "a job failed"; };
    {
        // The inner scope ends the workers before the promises, the repository and the client that
        // their jobs refer to.
        NetworkWorker network;
        StoreWorker store;
        // The coupon check goes first and stalls on the server ...
        network.submit([&] { return storeServer->post("coupons/check-used", Json::object()).status; }, inline_,
                       [&](long status) { checked.set_value(status); }, fail);
        // ... and the product scanned after it is found all the same.
        store.submit([&] { return products.getByCode("4901234567894").code(); }, inline_,
                     [&](std::string code) { scanned.set_value(std::move(code)); }, fail);

        auto product = scanned.get_future();
        auto check = checked.get_future();
        ASSERT_EQ(product.wait_for(10s), std::future_status::ready) << "the lookup waited behind the store server";
        EXPECT_EQ(product.get(), "4901234567894");
        // A zero wait merely looks: the check must still be pending, otherwise the lookup could
        // have succeeded simply by coming after it.
        EXPECT_EQ(check.wait_for(0s), std::future_status::timeout) << "the store server was still stalled";

        release.now();
        ASSERT_EQ(check.wait_for(10s), std::future_status::ready);
        EXPECT_EQ(check.get(), 200);
    }
}

}  // namespace
}  // namespace pos
