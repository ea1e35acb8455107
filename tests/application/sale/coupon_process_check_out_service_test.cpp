/*
 * Runs the coupon check that precedes payment and sorts its endings into valid, offline, network
 * failure or refused coupons. The check looks at the connection first, asks the server only when
 * there are coupon rows, and then holds the answer against the codes it sent. A test therefore
 * sets the links or the server's reply before it asks for the outcome. The last test needs
 * neither, since it only turns a cart into the product list of an issue request.
 */
#include "application/sale/coupon_process_check_out_service.h"

#include <gtest/gtest.h>

#include "application/connectivity/connection_service.h"
#include "application/sale/coupon_cart_fixtures.h"
#include "domain/core/coupon_validation_exceptions.h"
#include "infrastructure/data_sources/api_coupon_data_source.h"
#include "infrastructure/impl_repositories/remote_coupon_repository_impl.h"
#include "platform/service_registry.h"
#include "support/fake_coupon_server.h"

namespace pos {
namespace {

using namespace pos::testing;

// The check before payment, against a store server on 127.0.0.1; it reads
// no table, so no database is needed.
class CouponValidationTest : public ::testing::Test {
protected:
    // The HTTP client has to be in the registry before service() fetches it by name.
    void SetUp() override { server.registerClient(registry); }

    // Builds a new service at each call around the one connectivity object, so links set between
    // calls count for the next check. The null argument works only as long as validateCoupons does
    // not use that dependency.
    CouponProcessCheckOutService service() {
        return CouponProcessCheckOutService(std::make_shared<RemoteCouponRepositoryImpl>(ApiCouponDataSource(
                                                registry.getShared<HttpClient>(StoreServerClient::kInstanceName))),
                                            nullptr, std::make_shared<ConnectionService>(connectivity));
    }

    // What validateCoupons ended with: "valid", "offline", "network" or
    // "used:" and the codes of the rows it names.
    std::string outcome(const Cart& rows) {
        // An exception of an unrelated type escapes from here and fails the test, so it cannot
        // pass for one of the known endings.
        try {
            service().validateCoupons(rows);
            return "valid";
        } catch (const CannotValidateCouponBecauseNoInternetException&) {
            return "offline";
        } catch (const InvalidListCouponFromResponseException& e) {
            return "used:" + describe(e.coupons);
        } catch (const NetworkCouponException&) {
            return "network";
        }
    }

    // Members are destroyed in reverse order, so the registry goes before the server its client
    // talks to.
    test::FakeCouponServer server;
    std::shared_ptr<test::SettableConnectivity> connectivity = std::make_shared<test::SettableConnectivity>();
    ServiceRegistry registry;
};

std::string answered(const std::string& items) { return R"({"data":[)" + items + "]}"; }

TEST_F(CouponValidationTest, PassesOnlyWhatTheServerConfirmsForEveryCode) {
    // Both coupons carry the row number 1 given here, as this cart is not renumbered; hence the >1
    // after each code expected below.
    const Cart coupons = {on(1, yen("11111111111111111", 100)), on(1, pct("22222222222222222", 5))};
    const std::string ok1 = R"({"barCode":"11111111111111111","available":true,"message":""})";
    const std::string ok2 = R"({"barCode":"22222222222222222","available":true,"message":""})";
    const std::string used2 = R"({"barCode":"22222222222222222","available":false,"message":"used"})";
    const std::string stranger = R"({"barCode":"99999999999999999","available":false,"message":""})";
    struct Case {
        const char* what;
        int status;
        std::string reply;
        std::string expected;
    };
    // A coupon passes only if its code is confirmed and nowhere refused: silence counts as a
    // refusal, and a refusal outweighs a confirmation. The code nobody asked about is not
    // reported. Status 500 ends as a network failure even with a good body, and so does data that
    // is an object instead of an array.
    const Case cases[] = {
        {"every code available", 200, answered(ok2 + "," + ok1), "valid"},
        {"one code used", 200, answered(ok1 + "," + used2), "used:22222222222222222>1"},
        {"one code not answered", 200, answered(ok1), "used:22222222222222222>1"},
        {"answered for another code only", 200, answered(stranger), "used:11111111111111111>1 22222222222222222>1"},
        {"a code both refused and confirmed", 200, answered(ok1 + "," + ok2 + "," + used2), "used:22222222222222222>1"},
        {"server error", 500, answered(ok1 + "," + ok2), "network"},
        {"an answer that does not read", 200, R"({"data":{"barCode":"11111111111111111"}})", "network"},
        {"not json", 200, "<html>", "network"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The second argument answers the check, the third an issue request, which this test never
        // sends.
        server.answer(c.status, c.reply, "");
        EXPECT_EQ(outcome(coupons), c.expected);
    }
    const auto seen = server.fake.requests();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().body, R"({"data":{"barcodes":["11111111111111111","22222222222222222"]}})")
        << "the codes in row order";
}

TEST_F(CouponValidationTest, OfflineRegisterIsRefusedBeforeTheServerIsAsked) {
    const Cart coupons = {on(1, yen("11111111111111111", 100))};
    struct Case {
        const char* what;
        std::vector<ConnectivityKind> links;
        Cart rows;
        std::string expected;
    };
    // The connection is examined before the rows, so an empty cart is refused offline but passes
    // online. A VPN alone does not count as being online.
    const Case cases[] = {
        {"offline with coupons", {ConnectivityKind::none}, coupons, "offline"},
        {"offline without coupons", {ConnectivityKind::none}, {}, "offline"},
        {"only a vpn", {ConnectivityKind::vpn}, coupons, "offline"},
        {"online without coupons", {ConnectivityKind::wifi}, {}, "valid"},
        {"online, product rows only", {ConnectivityKind::wifi}, {plain(item("A", 100))}, "valid"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        connectivity->set(c.links);
        EXPECT_EQ(outcome(c.rows), c.expected);
    }
    // The count covers all the cases above, since they share one server.
    EXPECT_EQ(server.checks(), 0u) << "nothing to check, or no way to check it";
}

TEST_F(CouponValidationTest, ProductListOfTheIssueRequestIsTheCartsProductRows) {
    const Cart cart =
        renumbered({on(1, yen("11111111111111111", 100)), plain(item("A", 100), 2), plain(item("B", 50))});
    const auto products = CouponProcessCheckOutService::getListProductDataJson(cart);
    // The coupon row is left out, and B counts as 1 because its row was made without a quantity.
    EXPECT_EQ(products, (std::vector<RequestMakeCouponProduct>{{"A", 2}, {"B", 1}}));
}

}  // namespace
}  // namespace pos
