/*
 * Installs a sink that collects log lines and checks that a pricing rule and a converter write to
 * it, and that nothing is collected once the sink is taken away.
 */
#include "domain/core/domain_log.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "domain/dtos/text_to_list_string_converter.h"
#include "domain/pricing/cart_fixtures.h"
#include "domain/pricing/cart_item_price.h"

namespace pos {
namespace {

std::vector<std::string> captured;
// Copies the line, because a string_view does not keep its characters alive after the call.
void capture(std::string_view line) { captured.emplace_back(line); }

struct DomainLogTest : ::testing::Test {
    void SetUp() override {
        captured.clear();
        setDomainLogSink(&capture);
    }
    // The sink is shared by the whole process, so it is removed to keep later tests from logging
    // into this list.
    void TearDown() override { setDomainLogSink(nullptr); }
};

TEST_F(DomainLogTest, RulesAndConvertersWriteTheirLinesToTheSink) {
    CartItemPrice::getTotalBillNoTaxAndNoCouponDiscount(*testing::plain(testing::product(100, 10)));
    TextToListStringConverter{}.write({"A"});
    TextToListStringConverter{}.read(Json(R"(["B"])"), "k");
    // Stops the test unless there are three lines, since the indexes below rely on the order of
    // the calls: price, write, read.
    ASSERT_EQ(captured.size(), 3u) << "a line from each";
    EXPECT_NE(captured[1].find(R"(["A"])"), std::string::npos) << "with what it wrote";
    EXPECT_NE(captured[2].find(R"(["B"])"), std::string::npos) << "with what it read";
}

TEST_F(DomainLogTest, WithoutASinkLinesAreDropped) {
    setDomainLogSink(nullptr);
    domainLog("nobody listens");
    EXPECT_TRUE(captured.empty());
}

}  // namespace
}  // namespace pos
