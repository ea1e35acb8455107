// The statistics row of the checkout over the real checkout holder and a
// store's database: the member's figures follow the sale, a failed read can
// be retried, and the current profit of the cart never shows a number read
// from a division by zero.
#include "presentation/pages/check_out/page/payment_revenue_stat.h"

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <QTest>
#include <QVBoxLayout>

#include "design_system_widgets/buttons/custom_button.h"
#include "presentation/pages/check_out/cart_ui_fixture.h"
#include "presentation/pages/check_out/page/current_profit.h"

namespace pos {
namespace {

const std::string kTea = "4901234567894";     // 1,000 yen, cost 700
const std::string kSample = "4900000000003";  // given away: no price, no cost
const std::string kTenPercentOnTea = "30000000000000001";
const std::string kThousandOnTea = "30000000000000002";

using Block = PaymentRevenueStat::Block;
using Row = PaymentRevenueStat::Row;

// The panel above the current profit in a 600 x 560 window; member 7 (山田花
// 子, コスモス) has this month's figures, none of all time, until a test adds them.
class PaymentRevenueStatTest : public test::CartUiTest {
protected:
    void SetUp() override {
        CartUiTest::SetUp();
        product(101, kTea, 1000);
        exec("UPDATE products SET standard_price = 700 WHERE id = 101");
        product(102, kSample, 0);
        coupon(41, kTenPercentOnTea, CouponType::percentage, 10, {kTea});
        coupon(42, kThousandOnTea, CouponType::amount, 1000, {kTea});
        exec("UPDATE customers SET member_type = 'cosmos' WHERE id = 7");
        exec(
            "INSERT INTO revenue_stat (user_id, revenue, profit, profit_percent, to_store, refund, type) VALUES"
            " (7, 120000, 14400, 12, 5, NULL, 'monthly'), (8, 999, 999, 99, 9, 9, 'all')");
        scopeFromRegistry();
        start();

        auto* layout = new QVBoxLayout(stage.window());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        panel = new PaymentRevenueStat(*checkOut, scope);
        profit = new CurrentProfit(*checkOut);
        layout->addWidget(panel, 1);
        layout->addWidget(profit);
        stage.show();
        settle();
    }

    // The figures of a block as the cashier reads them.
    std::vector<QString> figures(Block block) const {
        return {panel->figure(block, Row::revenue), panel->figure(block, Row::profit), panel->profitPercent(block),
                panel->figure(block, Row::toStore), panel->figure(block, Row::refund)};
    }
    static std::vector<QString> zeros() { return {"0", "0", "0%", "0", "0"}; }

    test::Stage stage{QSize(600, 560)};
    PaymentRevenueStat* panel = nullptr;
    CurrentProfit* profit = nullptr;
};

TEST_F(PaymentRevenueStatTest, TheFiguresFollowTheSalesMember) {
    // No member: an empty member line and zeros.
    EXPECT_EQ(panel->memberType(), QString());
    EXPECT_EQ(panel->memberName(), QString());
    EXPECT_EQ(panel->title(Block::monthly), QStringLiteral("3月")) << "March, by the register's clock";
    EXPECT_EQ(panel->title(Block::accumulated), QStringLiteral("累計"));
    EXPECT_EQ(figures(Block::monthly), zeros());
    EXPECT_EQ(figures(Block::accumulated), zeros());
    EXPECT_TRUE(panel->cubit().state().empty());
    EXPECT_FALSE(panel->showsLoading());
    test::saveOverPng(stage.window(), stage.window(), QStringLiteral("revenue_stat_empty"));

    scan(kMember);
    settle();
    EXPECT_FALSE(panel->showsLoading());
    EXPECT_EQ(panel->memberType(), QStringLiteral("コスモス"));
    EXPECT_EQ(panel->memberName(), QStringLiteral("山田花子"));
    EXPECT_EQ(figures(Block::monthly), (std::vector<QString>{"120000", "14400", "12%", "5", "0"}));
    EXPECT_EQ(figures(Block::accumulated), zeros()) << "no figures of all time";
    EXPECT_TRUE(panel->failureText().isEmpty());

    // Each new state reads the member's figures again: the store server's
    // change shows with the next scan, the old figures staying meanwhile.
    exec(
        "INSERT INTO revenue_stat (user_id, revenue, profit, profit_percent, to_store, refund, type) VALUES"
        " (7, 2500000, 250000, 10, 48, 3000, 'all')");
    std::vector<QString> whileRead;
    Subscription watching = checkOut->listen([&](const CheckOutState& state) {
        if (!state.cartItems.empty() && whileRead.empty()) whileRead = figures(Block::monthly);
    });
    scan(kTea);
    watching.cancel();
    EXPECT_EQ(whileRead, (std::vector<QString>{"120000", "14400", "12%", "5", "0"}));
    EXPECT_EQ(figures(Block::accumulated), (std::vector<QString>{"2500000", "250000", "10%", "48", "3000"}));
    test::saveOverPng(stage.window(), stage.window(), QStringLiteral("revenue_stat_figures"));

    // Another member: their name at once, no figures until theirs are read.
    std::atomic<bool> gate{false};
    worker->post([&gate] {
        while (!gate) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    panel->cubit().updateCustomer(std::make_shared<const CustomerDto>(CustomerDto{.idRM = 8, .nameRM = "佐藤"}));
    EXPECT_TRUE(panel->showsLoading());
    EXPECT_EQ(panel->memberName(), QStringLiteral("佐藤"));
    EXPECT_EQ(figures(Block::monthly), zeros());
    EXPECT_EQ(figures(Block::accumulated), zeros());
    gate = true;
    settle();
    EXPECT_FALSE(panel->showsLoading());
    EXPECT_EQ(figures(Block::accumulated), (std::vector<QString>{"999", "999", "99%", "9", "9"}));

    // The member leaves the sale while the figures are being read: the late answer is dropped.
    gate = false;
    worker->post([&gate] {
        while (!gate) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    panel->cubit().retry();
    checkOut->clearCheckOutInfo();
    QCoreApplication::processEvents();
    gate = true;
    settle();
    EXPECT_EQ(panel->memberName(), QString());
    EXPECT_EQ(figures(Block::monthly), zeros());
    EXPECT_EQ(figures(Block::accumulated), zeros());
    EXPECT_EQ(panel->cubit().state().customer, nullptr);
    EXPECT_TRUE(panel->cubit().state().empty());
}

TEST_F(PaymentRevenueStatTest, AFailedReadLeavesZerosAndTheServersMessageUntilRetried) {
    exec("ALTER TABLE revenue_stat RENAME TO revenue_stat_gone");
    scan(kMember);
    settle();
    EXPECT_EQ(panel->memberName(), QStringLiteral("山田花子"));
    EXPECT_EQ(panel->failureText(), QString::fromStdString(S::current().err_com_007())) << "never the SQL text";
    EXPECT_TRUE(panel->retryButton()->isVisible());
    EXPECT_FALSE(panel->showsLoading());
    EXPECT_EQ(figures(Block::monthly), zeros());
    EXPECT_TRUE(panel->isVisible());
    test::saveOverPng(stage.window(), stage.window(), QStringLiteral("revenue_stat_failed"));

    // Still failing: the retry says so again.
    QTest::mouseClick(panel->retryButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(panel->failureText(), QString::fromStdString(S::current().err_com_007()));

    exec("ALTER TABLE revenue_stat_gone RENAME TO revenue_stat");
    QTest::mouseClick(panel->retryButton(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(panel->failureText().isEmpty());
    EXPECT_FALSE(panel->retryButton()->isVisible());
    EXPECT_EQ(figures(Block::monthly), (std::vector<QString>{"120000", "14400", "12%", "5", "0"}));
}

// The current profit below the panel: (sales - cost) / sales of the cart, a
// whole percent; a cart whose sales come to nothing shows 0.
TEST_F(PaymentRevenueStatTest, TheCurrentProfitOfTheCart) {
    const struct {
        const char* name;
        std::vector<std::string> scans;
        const char* shown;
    } cases[] = {
        {"an empty cart", {}, "0"},
        {"one row given away: no sales, no cost", {kSample}, "0"},
        {"one row at its list price", {kTea}, "30"},
        {"a 10 % coupon: (900 - 700) / 900", {kTea, kTenPercentOnTea}, "22"},
        {"a coupon worth the whole row: no sales against a cost", {kTea, kThousandOnTea}, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        checkOut->clearCheckOutInfo();
        settle();
        for (const auto& code : c.scans) scan(code);
        ASSERT_EQ(cart().size(), c.scans.size());
        EXPECT_EQ(profit->percentage(), QString::fromLatin1(c.shown));
    }
}

}  // namespace
}  // namespace pos
