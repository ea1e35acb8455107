#include "application/sale/coupon_process_check_out_service.h"

#include <algorithm>
#include <iterator>

#include <gtest/gtest.h>

#include "application/register/activity_logs_service.h"
#include "application/sale/check_out_service.h"
#include "application/sale/order_detail_service.h"
#include "application/sale/sale_db_fixture.h"
#include "domain/core/payment_exceptions.h"
#include "domain/core/state_error.h"
#include "domain/repositories/remote_coupon_exception.h"

namespace pos {
namespace {

const std::string kTea = "4901234567894";

// One coupon as the store server issues it for an order.
std::string issuedCoupon(int64_t id, const std::string& barcode, const std::string& orderUuid) {
    return R"({"id":)" + std::to_string(id) + R"(,"barcode":")" + barcode +
           R"(","validFromDate":"2024-03-01T00:00:00Z","validToDate":"2024-04-30T00:00:00Z",)"
           R"("createdAt":"2024-03-01T00:00:00Z","updatedAt":"2024-03-01T00:00:00Z","status":"active",)"
           R"("discountType":"amount","discountAmount":100,"invoiceId":")" +
           orderUuid + R"(","name":"次回100円引き","applicableStores":["S001"]})";
}

// The two coupons the store server issues for an order, from `firstId` on.
std::string issuedPair(const std::string& orderUuid, int64_t firstId) {
    return R"({"data":[)" + issuedCoupon(firstId, "40000000000000" + std::to_string(firstId), orderUuid) + "," +
           issuedCoupon(firstId + 1, "40000000000000" + std::to_string(firstId + 1), orderUuid) + "]}";
}

std::vector<std::string> sortedCodes(const std::vector<CouponDto>& coupons) {
    std::vector<std::string> codes;
    for (const auto& coupon : coupons) codes.push_back(coupon.code());
    std::sort(codes.begin(), codes.end());
    return codes;
}

// Coupons issued after a stored sale, over the store's database and a fake
// store server.
class CouponIssueDbTest : public test::SaleDbTest {
protected:
    void SetUp() override {
        SaleDbTest::SetUp();
        product(101, kTea, 1000);
    }

    CouponProcessCheckOutService& coupons() { return service<CouponProcessCheckOutService>(); }

    OrderDto sale(const std::optional<CustomerDto>& buyer) {
        return service<CheckOutService>()
            .processPayment(cashier(), buyer, cartOf({row(kTea, 2)}), cash(), 3000, 1)
            .value();
    }

    // The rows the store server writes for the pair it issues, in the store's coupons table.
    void recordIssued(const std::string& orderUuid, int64_t firstId) {
        std::string rows;
        for (const int64_t id : {firstId, firstId + 1}) {
            rows += std::string(rows.empty() ? "" : ", ") + "(" + std::to_string(id) + ", '40000000000000" +
                    std::to_string(id) + "', '次回100円引き', 2, 100, 1, '" + orderUuid +
                    "', '[]', '[\"S001\"]', false, '2024-03-01 09:00:00', '2024-04-30 09:00:00')";
        }
        exec(
            "INSERT INTO coupons (id, code, name, coupon_type, discount_amount, status, invoice_id,"
            " applicable_products, applicable_stores, is_multiple_use, use_from_date, use_to_date) VALUES " +
            rows);
    }
    int64_t storedFor(const std::string& orderUuid) {
        return committed("SELECT count(*) AS n FROM coupons WHERE invoice_id = '" + orderUuid + "'")[0]["n"]
            .get<int64_t>();
    }

    void issue(const std::string& orderUuid) {
        server.answer(200, "",
                      R"({"data":[)" + issuedCoupon(501, "40000000000000001", orderUuid) + "," +
                          issuedCoupon(502, "40000000000000002", orderUuid) + "]}");
    }
};

TEST_F(CouponIssueDbTest, RequestDescribesTheSaleAndItsMember) {
    struct Case {
        const char* what;
        std::optional<CustomerDto> buyer;
        std::string customerId;
    };
    CustomerDto withoutId = member();
    withoutId.idRM = std::nullopt;
    const Case cases[] = {
        {"a member", member(), R"("7")"},
        {"no member", std::nullopt, "null"},
        {"a member without an id", withoutId, R"("-1")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto order = sale(c.buyer);
        EXPECT_TRUE(coupons().releaseNewCoupon(order, c.buyer).empty()) << "the server issues none";
        const auto body = Json::parse(server.fake.requests().back().body);
        EXPECT_EQ(body["data"]["invoiceAmount"], order.finalBill());
        EXPECT_EQ(body["data"]["invoiceAmount"], 2200);
        EXPECT_EQ(body["data"]["invoiceId"], *order.uuidRM);
        EXPECT_EQ(body["data"]["storeCode"], "S001");
        EXPECT_EQ(body["data"]["productList"], Json::parse(R"([{"productCode":")" + kTea + R"(","quantity":2}])"));
        EXPECT_EQ(body["data"]["customerId"].dump(), c.customerId);
    }
    EXPECT_EQ(count("coupons"), 0) << "nothing issued, nothing stored";
}

TEST_F(CouponIssueDbTest, IssuedCouponsAreStoredWhereTheReceiptFindsThem) {
    const auto order = sale(member());
    issue(*order.uuidRM);

    const auto stored = coupons().releaseNewCoupon(order, member());
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].code(), "40000000000000001");
    EXPECT_EQ(stored[0].invoiceIdRM, *order.uuidRM);

    const auto received = service<OrderDetailService>().getCouponsReceivedByOrder(*order.uuidRM);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[1].code(), "40000000000000002");
}

TEST_F(CouponIssueDbTest, IssuedCouponsAreStoredInTheRegistersWallClockTime) {
    const auto order = sale(member());
    struct Case {
        const char* server;  // the store server's date text
        const char* stored;  // the register's wall-clock time in Tokyo
    };
    const Case cases[] = {
        {"2026-12-14T15:00:00Z", "2026-12-15 00:00:00"},      {"2026-12-14T15:00:00.250Z", "2026-12-15 00:00:00.25"},
        {"2026-12-15T00:00:00+09:00", "2026-12-15 00:00:00"}, {"2026-12-14T10:00:00-05:00", "2026-12-15 00:00:00"},
        {"2026-12-15T00:00:00", "2026-12-15 00:00:00"},  // no offset: already the register's time
        {"2026-12-31 23:59:59", "2026-12-31 23:59:59"},
    };
    Json issued = Json::array();
    int64_t id = 600;
    for (const auto& c : cases) {
        ++id;
        auto coupon = Json::parse(issuedCoupon(id, "40000000000000" + std::to_string(id), *order.uuidRM));
        coupon["validFromDate"] = c.server;
        coupon["validToDate"] = c.server;
        issued.push_back(coupon);
    }
    server.answer(200, "", Json{{"data", issued}}.dump());
    ASSERT_EQ(coupons().releaseNewCoupon(order, member()).size(), std::size(cases));

    const auto rows = sql(
        "SELECT id, use_from_date::text AS use_from, use_to_date::text AS use_to, valid_from_date::text AS valid_from,"
        " valid_to_date::text AS valid_to FROM coupons ORDER BY id");
    ASSERT_EQ(rows.size(), std::size(cases));
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(cases[i].server);
        for (const char* column : {"use_from", "use_to", "valid_from", "valid_to"}) {
            EXPECT_EQ(rows[i][column], cases[i].stored) << column;
        }
    }
}

TEST_F(CouponIssueDbTest, FailedRequestIsRemoteCouponExceptionAndStoresNothing) {
    const auto order = sale(member());
    server.answer(500, "", R"({"error":"down"})");
    EXPECT_THROW(coupons().releaseNewCoupon(order, member()), RemoteCouponException);
    EXPECT_EQ(count("coupons"), 0);
}

// A stored sale is final: each step after it that fails is retried alone,
// and none of them stores the sale again or asks the server twice.
TEST_F(CouponIssueDbTest, AfterASaleIsStoredEachFailedStepIsRetriedAlone) {
    const auto order = sale(member());
    issue(*order.uuidRM);

    // The coupons were issued but the register could not store them: its
    // table reads (nothing was issued before) and refuses new rows.
    sql("CREATE FUNCTION refuse_row() RETURNS trigger LANGUAGE plpgsql AS"
        " 'BEGIN RAISE EXCEPTION ''the disk is full''; END'");
    sql("CREATE TRIGGER refuse_coupons BEFORE INSERT ON coupons FOR EACH ROW EXECUTE FUNCTION refuse_row()");
    std::vector<ResponseCouponDto> kept;
    try {
        coupons().releaseNewCoupon(order, member());
        ADD_FAILURE() << "the coupons could not have been stored";
    } catch (const IssuedCouponsNotStoredException& e) {
        kept = e.issued;
    }
    ASSERT_EQ(kept.size(), 2u) << "the server's answer is kept for the retry";
    sql("DROP TRIGGER refuse_coupons ON coupons");

    // The order cannot be linked either: the register has no activity log yet.
    auto& logs = service<ActivityLogsService>();
    EXPECT_THROW(logs.logOrder(*order.uuidRM, posRow.idRM, 1), StateError);

    // Retries: the local store of the kept coupons, then the link, twice.
    EXPECT_EQ(coupons().storeIssuedCoupons(kept).size(), 2u);
    EXPECT_EQ(coupons().storeIssuedCoupons(kept).size(), 2u) << "a second store changes nothing";
    logs.update(posRow.idRM, 1, 5);
    logs.logOrder(*order.uuidRM, posRow.idRM, 1);
    logs.logOrder(*order.uuidRM, posRow.idRM, 1);

    EXPECT_EQ(server.issues(), 1u) << "issued coupons are not requested again";
    EXPECT_EQ(count("coupons"), 2);
    EXPECT_EQ(count("orders"), 1);
    EXPECT_EQ(count("activity_log_order_links"), 1);
    EXPECT_EQ(memberPoints(), 120 + 20) << "the sale's points counted once";
}

}  // namespace
}  // namespace pos

namespace pos {
namespace {

// The store server records the coupons it issues under the order in the
// store's coupons table. When its answer is lost on the way the register
// finds them there: the retry asks for no second set and the coupons stay
// stored once. Only when none are found is the server asked again.
TEST_F(CouponIssueDbTest, AnIssueWhoseAnswerWasLostIsNotAskedForTwice) {
    using Reply = test::FakeCouponServer::IssueReply;
    struct Case {
        const char* what;
        Reply reply;
        std::string body;  // empty: the issued pair
        bool issued;       // whether the server issued before the answer was lost
    };
    const Case cases[] = {
        {"the connection drops after issuing", Reply::dropped, "", true},
        {"no answer in time after issuing", Reply::stalled, "", true},
        {"an answer that cannot be read after issuing", Reply::delivered, "<html>busy</html>", true},
        {"the connection drops before anything is issued", Reply::dropped, "", false},
    };
    int64_t firstId = 600;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        firstId += 10;
        const auto order = sale(member());
        const std::string uuid = *order.uuidRM;
        const std::vector<std::string> pair = {"40000000000000" + std::to_string(firstId),
                                               "40000000000000" + std::to_string(firstId + 1)};
        const auto askedBefore = server.issues();
        server.onIssueRequest([this, uuid, firstId, issued = c.issued](const Json&) {
            if (issued) recordIssued(uuid, firstId);
        });
        server.answer(200, "", c.body.empty() ? issuedPair(uuid, firstId) : c.body);
        server.answerIssues(c.reply);

        if (c.issued) {
            EXPECT_EQ(sortedCodes(coupons().releaseNewCoupon(order, member())), pair) << "the coupons found";
        } else {
            EXPECT_THROW(coupons().releaseNewCoupon(order, member()), CouponIssueOutcomeUnknownException);
        }

        // The retry, with the server answering again.
        server.onIssueRequest(nullptr);
        server.answer(200, "", issuedPair(uuid, firstId));
        server.answerIssues(Reply::delivered);
        EXPECT_EQ(sortedCodes(coupons().releaseNewCoupon(order, member())), pair);
        EXPECT_EQ(server.issues() - askedBefore, c.issued ? 1u : 2u);
        EXPECT_EQ(storedFor(uuid), 2) << "each coupon stored once";
    }
}

// Whether coupons were issued for the order cannot be told while the
// coupons table cannot be read, so the server is not asked.
TEST_F(CouponIssueDbTest, WhileTheStoredCouponsCannotBeReadTheServerIsNotAsked) {
    const auto order = sale(member());
    issue(*order.uuidRM);
    sql("ALTER TABLE coupons RENAME TO coupons_away");
    EXPECT_THROW(coupons().releaseNewCoupon(order, member()), CouponIssueOutcomeUnknownException);
    sql("ALTER TABLE coupons_away RENAME TO coupons");
    EXPECT_EQ(server.issues(), 0u);

    EXPECT_EQ(coupons().releaseNewCoupon(order, member()).size(), 2u);
    EXPECT_EQ(coupons().releaseNewCoupon(order, member()).size(), 2u) << "asked once, found the second time";
    EXPECT_EQ(server.issues(), 1u);
}

}  // namespace
}  // namespace pos
