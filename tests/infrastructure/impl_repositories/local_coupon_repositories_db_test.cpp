/*
 * Checks how coupons and their links to sales are stored, looked up, marked as used and undone. A
 * coupon row holds the terms and the status, while a link row records that a sale used the
 * coupon's code; completing or undoing a sale has to change both in one transaction. The helpers
 * build matching coupon and link objects, and the fixture reads tables by SQL to see what was
 * really stored. Later tests cover the check that waits for the next statement of a transaction,
 * rollback when a step fails, and a lost database connection.
 */
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "domain/core/database_error.h"
#include "infrastructure/impl_repositories/local_coupon_order_link_repository_impl.h"
#include "infrastructure/impl_repositories/local_coupon_repository_impl.h"
#include "infrastructure/impl_repositories/local_order_product_link_repository_impl.h"
#include "infrastructure/impl_repositories/local_order_repository_impl.h"
#include "infrastructure/impl_repositories/sales_db_fixture.h"
#include "support/log_capture.h"

namespace pos {
namespace {

const std::string kOrder = "0b8e4f3a-1111-4a2b-9c3d-123456789abc";
const std::string kOtherOrder = "0b8e4f3a-2222-4a2b-9c3d-123456789abc";

// The code is 17 characters: a 13-character prefix and the id padded to four digits, so id 2 gives
// "3000000000000" + "000" + "2". Ids must have at most four digits, because the padding length is
// an unsigned subtraction and would wrap round. Without an invoice the coupon belongs to no
// issuing order.
CouponDto coupon(int64_t id, std::optional<std::string> invoice = std::nullopt) {
    CouponDto c;
    c.idRM = id;
    c.codeRM = "3000000000000" + std::string(4 - std::to_string(id).size(), '0') + std::to_string(id);
    c.nameRM = "10%オフクーポン";
    c.couponTypeRM = CouponType::percentage;
    c.discountAmountRM = 10;
    c.amountConditionRM = 1000;
    c.useFromDateRM = DateTime::local(2024, 3, 1);
    c.useToDateRM = DateTime::local(2024, 3, 31, 23, 59, 59);
    c.applicableProductsRM = {"4901234567894"};
    c.storeCodes = {"S001"};
    c.invoiceIdRM = std::move(invoice);
    return c;
}

// Copies code, name, discount and applicability from the coupon, so link and coupon agree. The
// coupon value of 55 is fixed and differs from the discount of 10, which lets a test notice if the
// two columns are mixed up.
CouponOrderLinkDto link(const CouponDto& c, std::string orderId, int64_t cartIndex) {
    CouponOrderLinkDto l;
    l.couponCodeRM = c.codeRM;
    l.orderIdRM = std::move(orderId);
    l.productCodeRM = "4901234567894";
    l.storeIdRM = 1;
    l.cartIndexRM = cartIndex;
    l.discountAmountRM = c.discountAmountRM;
    l.nameRM = c.nameRM;
    l.couponValueRM = 55;
    l.applicableProductsRM = c.applicableProductsRM;
    l.applicableStoresRM = c.storeCodes;
    return l;
}

class CouponRepositoriesTest : public test::SalesDbTest {
protected:
    // The argument is placed straight after FROM, so a caller may add a WHERE clause to the table
    // name, as one test below does.
    int64_t count(const std::string& table) {
        return committed("SELECT count(*) AS n FROM " + table)[0]["n"].get<int64_t>();
    }
    // Ordered by coupon id and not by insertion, so a position in the result maps to a known
    // coupon. The values seen here are 1 for active and 2 for deactivated.
    std::vector<int64_t> statuses() {
        std::vector<int64_t> out;
        for (const auto& r : committed("SELECT status FROM coupons ORDER BY id"))
            out.push_back(r["status"].get<int64_t>());
        return out;
    }

    LocalCouponRepositoryImpl coupons{registry};
    LocalCouponOrderLinkRepositoryImpl links{registry};
};

TEST_F(CouponRepositoriesTest, CouponIsFoundByItsCodeOrNotAtAll) {
    coupons.rawAddAll({coupon(1), coupon(2)});
    const auto found = coupons.getByCode("30000000000000002");
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->idRM, 2);
    EXPECT_EQ(found->couponTypeRM, CouponType::percentage);
    EXPECT_EQ(found->discountAmountRM, 10);
    EXPECT_EQ(found->applicableProductsRM, std::vector<std::string>{"4901234567894"});
    // coupon() sets no status, so this shows that a newly stored coupon counts as active.
    EXPECT_EQ(found->statusRM, CouponStatus::active);

    EXPECT_FALSE(coupons.getByCode("30000000000000009").has_value());
    // An empty code is answered like an unknown one, with no coupon and no exception.
    EXPECT_FALSE(coupons.getByCode("").has_value());
}

// Codes are not unique in the table, so the lookup has to choose. The discount of 20 against 10
// tells the newer coupon from the older holder of the same code.
TEST_F(CouponRepositoriesTest, CodeStoredTwiceIsFoundAsItsNewestCoupon) {
    auto again = coupon(9);
    again.codeRM = coupon(2).codeRM;
    again.discountAmountRM = 20;
    coupons.rawAddAll({coupon(2), coupon(1)});
    coupons.rawAddAll({again});

    const auto found = coupons.getByCode(again.codeRM);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->idRM, 9);
    EXPECT_EQ(found->discountAmountRM, 20);
    EXPECT_EQ(coupons.getByCode(coupon(1).codeRM)->idRM, 1);
}

// An empty answer would let a sale go on as if the coupon did not exist or were unused, so a
// failed lookup has to throw. The cases cover a lost connection and a statement that fails on a
// working one.
TEST_F(CouponRepositoriesTest, FailingLookupsAreFailuresNeverNoCouponOrNotUsed) {
    struct Case {
        const char* what;
        std::function<void()> breakIt;
    };
    const std::vector<Case> cases = {
        {"the database is away", [this] { databaseAway(); }},
        {"the tables are gone", [this] { sql("DROP TABLE coupons, order_coupon_links"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.breakIt();
        EXPECT_THROW(coupons.getByCode("30000000000000001"), DatabaseError);
        EXPECT_THROW(links.getByCouponCode("30000000000000001"), DatabaseError);
        // Needed before the next case, whose DROP TABLE has to reach a working database.
        databaseBack();
    }
}

TEST_F(CouponRepositoriesTest, UpdateStatusChangesEachGivenCouponAndAnswersCopies) {
    const auto stored = coupons.rawAddAll({coupon(1), coupon(2), coupon(3)});
    std::vector<CouponDto> used = {coupon(3), coupon(1)};

    const auto deactivated = coupons.updateStatus(used, 2);
    // The answer follows the order of the list given, 3 then 1, and carries the new status.
    ASSERT_EQ(deactivated.size(), 2u);
    EXPECT_EQ(deactivated[0].idRM, 3);
    EXPECT_EQ(deactivated[1].idRM, 1);
    for (const auto& c : deactivated) EXPECT_EQ(c.statusRM, CouponStatus::deActive);
    // Read by id, coupons 1 and 3 are now 2, and coupon 2, which was not in the list, is still 1.
    EXPECT_EQ(statuses(), (std::vector<int64_t>{2, 1, 2}));

    coupons.updateStatus({coupon(3)}, 1);
    EXPECT_EQ(statuses(), (std::vector<int64_t>{2, 1, 1}));

    // An unknown status must be refused before any coupon changes; the statuses are compared again
    // to show it.
    EXPECT_THROW(coupons.updateStatus(used, 3), std::exception) << "no such status";
    EXPECT_EQ(statuses(), (std::vector<int64_t>{2, 1, 1}));

    // Capturing starts after the updates above, so an UPDATE found in the text could come only
    // from the call with the empty list.
    test::LogCapture log;
    EXPECT_TRUE(coupons.updateStatus({}, 2).empty());
    EXPECT_EQ(log.text().find("UPDATE"), std::string::npos);
}

// Adding a coupon whose id is already stored updates that row instead of failing or adding a
// second one. Discount (10 to 15), condition (1000 to 3000) and invoice are taken over; name, code
// and status stay.
TEST_F(CouponRepositoriesTest, ReissuedCouponTakesOnlyTheNewTerms) {
    auto first = coupon(7, kOrder);
    coupons.rawAddAll({first});
    coupons.updateStatus({first}, 2);

    auto again = coupon(7, kOtherOrder);
    again.nameRM = "別の名前";
    again.discountAmountRM = 15;
    again.amountConditionRM = 3000;
    again.codeRM = "39999999999999999";
    const auto answered = coupons.rawAddAll({again, coupon(8, kOtherOrder)});
    ASSERT_EQ(answered.size(), 2u);

    const auto stored = coupons.getByCode(first.codeRM);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->discountAmountRM, 15);
    EXPECT_EQ(stored->amountConditionRM, 3000);
    EXPECT_EQ(stored->invoiceIdRM, kOtherOrder);
    EXPECT_EQ(stored->nameRM, "10%オフクーポン");
    // The coupon was deactivated before it was issued again, and storing it again does not make it
    // active.
    EXPECT_EQ(stored->statusRM, CouponStatus::deActive);
    EXPECT_FALSE(coupons.getByCode("39999999999999999").has_value());

    // Searched by id, so the test does not depend on the order in which the stored rows are
    // answered.
    const auto answer = std::find_if(answered.begin(), answered.end(), [](const auto& c) { return c.idRM == 7; });
    ASSERT_NE(answer, answered.end());
    EXPECT_EQ(answer->codeRM, first.codeRM) << "the answer is the stored row";
    // Three coupons were passed in over two calls, but id 7 came twice, so two rows remain.
    EXPECT_EQ(count("coupons"), 2);
}

// The check rests on statements being logged with the text "query: "; if that wording changed,
// this test would pass without proving anything.
TEST_F(CouponRepositoriesTest, EmptyListsRunNoStatement) {
    test::LogCapture log;
    EXPECT_TRUE(coupons.rawAddAll({}).empty());
    EXPECT_TRUE(links.rawAddAll({}).empty());
    EXPECT_EQ(log.text().find("query: "), std::string::npos);
}

TEST_F(CouponRepositoriesTest, IssuedCouponsOfAnOrderComeWithTheirPolicyPicture) {
    coupons.rawAddAll(
        {coupon(1, kOrder), coupon(2, kOrder), coupon(3, kOrder), coupon(4, kOtherOrder), coupon(5, kOrder)});
    sql("INSERT INTO files (id, url) VALUES (1, '/uploads/a.png'), (2, '/uploads/b.png'), (3, '/uploads/c.png'),"
        " (4, '/uploads/thumb.png')");
    // Coupon 2 is left without a policy on purpose: it must still be listed, just without a
    // picture.
    sql("INSERT INTO coupons_coupon_policy_links (coupon_id, coupon_policy_id) VALUES (1, 10), (3, 30), (4, 40),"
        " (5, 50)");
    sql("INSERT INTO files_related_morphs (file_id, related_id, related_type, field) VALUES"
        " (1, 1, 'api::coupon-policy.coupon-policy', 'image'),"
        " (2, 3, 'api::coupon-policy.coupon-policy', 'image'),"
        " (3, 3, 'api::coupon-policy.coupon-policy', 'image'),"
        " (1, 4, 'api::coupon-policy.coupon-policy', 'image'),"
        " (4, 5, 'api::coupon-policy.coupon-policy', 'thumbnail'),"
        " (4, 5, 'api::product.product', 'image')");

    // The query may answer in a different order, so the pairs are sorted before they are compared.
    auto found = coupons.findByInvoiceUuid(kOrder);
    std::vector<std::pair<int64_t, std::string>> pictures;
    for (const auto& c : found) pictures.emplace_back(c.idRM, c.urlImage.value_or("none"));
    std::sort(pictures.begin(), pictures.end());
    // Coupon 3 has two pictures and comes back twice, once per picture. Coupon 5 has none, since
    // its files are a thumbnail and another type's image; coupon 4 is missing because it belongs
    // to the other order. In this data related_id matches the coupon id, for example 3 for both of
    // coupon 3's files.
    const std::vector<std::pair<int64_t, std::string>> expected = {
        {1, "/uploads/a.png"}, {2, "none"}, {3, "/uploads/b.png"}, {3, "/uploads/c.png"}, {5, "none"}};
    EXPECT_EQ(pictures, expected);

    EXPECT_TRUE(coupons.findByInvoiceUuid("0b8e4f3a-9999-4a2b-9c3d-123456789abc").empty());
}

TEST_F(CouponRepositoriesTest, CouponLinksOfASaleTellWhichCodesWereUsed) {
    const auto a = coupon(1);
    const auto b = coupon(2);
    // The answer is empty even though two links are stored, so callers cannot learn the new ids
    // from it. The count below confirms that the rows exist and have ids.
    EXPECT_TRUE(links.rawAddAll({link(a, kOrder, 0), link(b, kOrder, 2)}).empty());
    links.rawAddAll({link(a, kOtherOrder, 0)});
    EXPECT_EQ(count("order_coupon_links WHERE id IS NOT NULL"), 3);

    const auto used = links.getByCouponCode(b.codeRM);
    ASSERT_TRUE(used.has_value());
    EXPECT_EQ(used->orderIdRM, kOrder);
    EXPECT_EQ(used->cartIndexRM, 2);
    EXPECT_EQ(used->couponValueRM, 55);
    EXPECT_FALSE(links.getByCouponCode(coupon(3).codeRM).has_value());

    EXPECT_EQ(links.findByOrderId(kOrder).size(), 2u);
    // Removes both links of this sale but leaves the other sale's link to coupon 1. Coupon 2 was
    // linked here alone, so its code now counts as unused.
    links.deleteByOrderId(kOrder);
    EXPECT_TRUE(links.findByOrderId(kOrder).empty());
    EXPECT_EQ(links.findByOrderId(kOtherOrder).size(), 1u);
    EXPECT_FALSE(links.getByCouponCode(b.codeRM).has_value()) << "an undone sale frees its coupons";
    // Deleting again finds no rows, which is not an error, so an undo may be repeated.
    EXPECT_NO_THROW(links.deleteByOrderId(kOrder));
}

// Inside a unit the check of other sales' links goes out with the unit's
// next statement, in its round trip and ahead of it, and is answered before
// that statement's call returns; outside one it runs at once. A check that
// fails answers nothing and fails the statement it went with.
TEST_F(CouponRepositoriesTest, CheckOfOtherSalesLinksGoesOutWithTheNextStatement) {
    const auto a = coupon(1);
    const auto b = coupon(2);
    coupons.rawAddAll({a, b});
    // One link a statement, as the unit below sends it: prepared before it is counted.
    links.rawAddAll({link(a, kOrder, 0)});
    links.rawAddAll({link(b, kOtherOrder, 1)});
    const std::vector<std::string> codes = {a.codeRM, b.codeRM, coupon(3).codeRM};
    std::optional<std::vector<std::string>> answer;
    const auto keep = [&](std::vector<std::string> linked) { answer = std::move(linked); };

    // Coupon 1 is linked to kOrder and coupon 2 to kOtherOrder. With kOrder excluded, coupon 2's
    // code is left; coupon 3 has no link at all.
    links.linkedElsewhereLater(codes, kOrder, keep);
    ASSERT_TRUE(answer.has_value()) << "outside a unit it runs at once";
    EXPECT_EQ(*answer, std::vector<std::string>{b.codeRM}) << "the sale's own link is not another's";
    // No coupon has this code, so nothing changes and no code is answered. The statement has also
    // run once before its round trips are counted below.
    EXPECT_TRUE(coupons.updateStatusByCodes({"none"}, CouponStatus::deActive).empty());

    answer.reset();
    access().transaction([&] {
        // Sends something first, so that the cost of opening the transaction is already spent when
        // `before` is read.
        sql("SELECT 1");
        const auto before = access().roundTrips();
        links.linkedElsewhereLater(codes, kOtherOrder, keep);
        EXPECT_FALSE(answer.has_value()) << "nothing sent yet";
        // Another link of `b` goes out after the check: the check does not see it.
        links.rawAddAll({link(b, kOrder, 3)});
        // Answers the codes that matched a stored coupon; the third code has no coupon and is left
        // out.
        EXPECT_EQ(coupons.updateStatusByCodes(codes, CouponStatus::deActive),
                  (std::vector<std::string>{a.codeRM, b.codeRM}));
        // One round trip carries the check, the link insert and the status update together. The
        // insert answers nothing, so it can wait as well, while the update has codes to answer and
        // makes the batch go out.
        EXPECT_EQ(access().roundTrips() - before, 1u);
        ASSERT_TRUE(answer.has_value());
        // With kOtherOrder excluded, coupon 1's link to kOrder counts. Coupon 2's new link to
        // kOrder would count too, had the check run after the insert.
        EXPECT_EQ(*answer, std::vector<std::string>{a.codeRM});
    });
    EXPECT_EQ(statuses(), (std::vector<int64_t>{2, 2}));

    answer.reset();
    bool empty = false;
    // The callback still runs, and at once, so a caller waiting for an answer gets one even for an
    // empty list.
    links.linkedElsewhereLater({}, kOrder, [&](const std::vector<std::string>& linked) { empty = linked.empty(); });
    EXPECT_TRUE(empty) << "no codes, no statement, nothing linked";

    const auto linksBefore = count("order_coupon_links");
    // The text is not a valid order id, so the check fails in the database. The error surfaces
    // from the SELECT sent with it, although that statement is valid by itself.
    EXPECT_THROW(access().transaction([&] {
        links.rawAddAll({link(coupon(3), kOrder, 4)});
        links.linkedElsewhereLater(codes, "not an order id", keep);
        sql("SELECT 1");
    }),
                 DatabaseError);
    // The answer was reset earlier and stays unset: a failed check must not look like "nothing
    // linked elsewhere".
    EXPECT_FALSE(answer.has_value());
    EXPECT_EQ(count("order_coupon_links"), linksBefore) << "the unit rolled back whole";
}

TEST_F(CouponRepositoriesTest, CouponWritesOfOneSaleRollBackWithIt) {
    coupons.rawAddAll({coupon(1), coupon(2)});
    sql("INSERT INTO customers (code, point) VALUES ('C1', 10)");
    // The text "ten" cannot become a number, so the last statement fails after the link and the
    // status were written. The exception leaves the transaction and both writes are undone.
    EXPECT_THROW(access().transaction([&] {
        links.rawAddAll({link(coupon(1), kOrder, 0)});
        coupons.updateStatus({coupon(1)}, 2);
        // The member's points are the sale's last write; it fails.
        sql("UPDATE customers SET point = COALESCE(point, 0) + $1 WHERE code = $2", {"ten", "C1"});
    }),
                 DatabaseError);
    EXPECT_EQ(count("order_coupon_links"), 0);
    EXPECT_EQ(statuses(), (std::vector<int64_t>{1, 1}));
}

// Undoing a sale touches four tables through four repositories, and one transaction holds the
// steps together.
TEST_F(CouponRepositoriesTest, UndoingAStoredSaleIsWholeOrNothing) {
    LocalOrderRepositoryImpl orders{registry};
    LocalOrderProductLinkRepositoryImpl lines{registry};
    OrderDto sale;
    sale.userCodeRM = "100000000000001";
    sale.posIdRM = "6f1c2a4e-0b7d-4c55-9a53-1e2f3a4b5c6d";
    sale.codeRM = "20240301000001";
    const auto stored = orders.add(sale);
    const auto id = *stored.uuidRM;
    OrderProductLinkDto line;
    line.orderUuidRM = id;
    line.productCodeRM = "4901234567894";
    lines.addAll({line});
    coupons.rawAddAll({coupon(1)});
    // Uses the id of the sale stored above, not a fixed one, so that the undo by order id finds
    // this link.
    links.rawAddAll({link(coupon(1), id, 0)});
    coupons.updateStatus({coupon(1)}, 2);

    // The status comes last and is a parameter, so an invalid value can make the undo fail after
    // the three deletes have already run.
    const auto undo = [&](int64_t restoredStatus) {
        access().transaction([&] {
            orders.deleteById(id);
            links.deleteByOrderId(id);
            lines.deleteByOrderId(id);
            coupons.updateStatus({coupon(1)}, restoredStatus);
        });
    };
    // The last step fails: the sale stays stored as it was.
    EXPECT_ANY_THROW(undo(9));
    EXPECT_EQ(count("orders"), 1);
    EXPECT_EQ(count("order_product_links"), 1);
    EXPECT_EQ(count("order_coupon_links"), 1);
    EXPECT_EQ(statuses(), std::vector<int64_t>{2});

    // The same steps with a valid status go through: the sale, its line and its coupon link are
    // gone and the coupon is active again.
    undo(1);
    EXPECT_EQ(count("orders"), 0);
    EXPECT_EQ(count("order_product_links"), 0);
    EXPECT_EQ(count("order_coupon_links"), 0);
    EXPECT_EQ(statuses(), std::vector<int64_t>{1});
}

// The deferred check is called outside a transaction here, so it runs at once and its failure
// comes from its own call.
TEST_F(CouponRepositoriesTest, OtherDatabaseFailuresReachTheCallerUnchanged) {
    coupons.rawAddAll({coupon(1)});
    // Each call meets a database that has gone away.
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"updateStatus", [&] { coupons.updateStatus({coupon(1)}, 2); }},
        {"coupons rawAddAll", [&] { coupons.rawAddAll({coupon(2)}); }},
        {"findByInvoiceUuid", [&] { coupons.findByInvoiceUuid(kOrder); }},
        {"links rawAddAll", [&] { links.rawAddAll({link(coupon(1), kOrder, 0)}); }},
        {"findByOrderId", [&] { links.findByOrderId(kOrder); }},
        {"linkedElsewhereLater", [&] { links.linkedElsewhereLater({coupon(1).codeRM}, kOrder, [](auto) {}); }},
        {"deleteByOrderId", [&] { links.deleteByOrderId(kOrder); }},
    };
    for (const auto& [what, call] : calls) {
        SCOPED_TRACE(what);
        // Taken away anew for each call, because databaseBack() at the end of the loop restores
        // it.
        databaseAway();
        EXPECT_THROW(call(), DatabaseConnectError);
        databaseBack();
    }
}

}  // namespace
}  // namespace pos
