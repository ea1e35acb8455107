/*
 * Checks the cash count of the closing: how edits change the rows and when the closing asks for
 * confirmation. The fixture's cubit gets empty Services, and the tests edit it by row number,
 * keypad key or typed text, then read state() back. After an edit the row's text, its count and
 * totalValue have to agree, since all three come from the same rows. The last test leaves the
 * cubit out and fills a ClosingProcessState by hand, because the question depends only on four
 * amounts in it.
 */
#include "application/store_operation/closing_process_cubit.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "generated/s.h"
#include "platform/store_worker.h"
#include "support/inline_dispatcher.h"
#include "support/message_state.h"

namespace pos {
namespace {

// Counting needs neither the database nor the loop: every count is a state.
class ClosingCountTest : public ::testing::Test {
protected:
    // The closing questions expected in the last test are English sentences, so the language is
    // fixed before each test.
    void SetUp() override { S::load(Locale{"en", {}, {}}); }
    void TearDown() override { test::MessageState::reset(); }

    const ClosingProcessState& state() const { return cubit.state(); }
    // Row i as the table shows it: field text, count, row total in yen.
    std::tuple<std::string, int64_t, int64_t> row(int i) const {
        // One tuple puts text, count and total into a single comparison, so a row that shows one
        // number and counts another fails.
        return {state().fieldText(i), state().rows[i].count, state().rows[i].total()};
    }

    ClosingProcessCubit cubit{ClosingProcessCubit::Services{},
                              BackgroundCalls(std::make_shared<StoreWorker>(), std::make_shared<InlineDispatcher>())};
};

TEST_F(ClosingCountTest, RowsAreTheTenDenominationsAndTheirTotalsMakeTheCount) {
    // The order matters as much as the values: the position here is the row number passed to the
    // cubit, so row 0 is the 10,000 yen note, row 4 the 500 yen coin and row 9 the 1 yen coin.
    const std::vector<std::pair<std::string, int64_t>> denominations = {
        {"10,000", 10000}, {"5,000", 5000}, {"2,000", 2000}, {"1,000", 1000}, {"500", 500},
        {"100", 100},      {"50", 50},      {"10", 10},      {"5", 5},        {"1", 1}};
    std::vector<std::pair<std::string, int64_t>> shown;
    for (const ClosingProcessState::CountRow& r : state().rows) {
        shown.emplace_back(r.label(), r.yen);
        EXPECT_EQ(r.count, 0) << r.label() << ": nothing is counted yet";
    }
    EXPECT_EQ(shown, denominations);
    // 3 x 10,000 + 2 x 500 = 31,000.
    cubit.updateQuantityMoney(0, 3);
    cubit.updateQuantityMoney(4, 2);
    EXPECT_EQ(state().totalValue, 31000);
    EXPECT_EQ(state().index, 4) << "a change selects its row";
    // Deleting sets the row's count to 0 but keeps the row, so 30,000 leaves the total and the
    // 1,000 of row 4 stays.
    cubit.deleteItem(0);
    EXPECT_EQ(state().totalValue, 1000);
    EXPECT_EQ(row(0), std::make_tuple(std::string("0"), int64_t{0}, int64_t{0}));
    // 999 is the largest count a row takes. At the end 9,990,000 + 999 and the 1,000 still in row
    // 4 make 9,991,999.
    cubit.updateQuantityMoney(0, 999);
    EXPECT_EQ(row(0), std::make_tuple(std::string("999"), int64_t{999}, int64_t{9990000}));
    cubit.updateQuantityMoney(9, 999);
    EXPECT_EQ(row(9), std::make_tuple(std::string("999"), int64_t{999}, int64_t{999})) << "999 one-yen coins";
    EXPECT_EQ(state().totalValue, 9991999);
}

TEST_F(ClosingCountTest, KeypadAndButtonsEditTheSelectedRowWithinThreeDigits) {
    struct Case {
        const char* name;
        std::vector<std::string> keys;  // "+", "-", "Del", "OK" or a digit key
        std::string shown;              // the field of the row selected at the end
        int index;
    };
    // A key that would make a fourth digit is dropped whole: "00" after 12 would give 1200, so the
    // field stays 12 and does not become 120.
    const Case cases[] = {
        {"leading zeros go", {"0", "0", "5"}, "5", 0},
        {"a fourth digit is ignored", {"1", "2", "3", "4"}, "123", 0},
        {"00 that would make four digits is ignored", {"1", "2", "00"}, "12", 0},
        {"00 within three digits", {"1", "00"}, "100", 0},
        {"Del on one digit gives 0", {"7", "Del"}, "0", 0},
        {"Del drops the last digit", {"1", "2", "0", "Del"}, "12", 0},
        {"plus stops at 999", {"9", "9", "9", "+"}, "999", 0},
        {"minus stops at 0", {"-"}, "0", 0},
        {"plus and minus count from the field", {"4", "+", "+", "-"}, "5", 0},
        {"OK moves on", {"2", "OK", "3"}, "3", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one cubit, so rows filled by the case before are emptied and row 0 is
        // selected again.
        for (int i = 0; i < ClosingProcessState::kRows; ++i) cubit.deleteItem(i);
        cubit.moveToNextTextField(0);
        for (const std::string& key : c.keys) {
            // Read again for each key, because "OK" moves the selection and the keys after it
            // belong to the next row.
            const int i = state().index;
            if (key == "+") {
                cubit.increaseQuantity(i);
            } else if (key == "-") {
                cubit.decreaseQuantity(i);
            } else if (key == "Del") {
                cubit.deleteLastCharacter();
            } else if (key == "OK") {
                cubit.moveToNextTextField();
            } else {
                cubit.onPressedNumberKeyboard(key);
            }
        }
        EXPECT_EQ(state().index, c.index);
        EXPECT_EQ(state().fieldText(c.index), c.shown);
        EXPECT_EQ(std::to_string(state().rows[c.index].count), c.shown) << "what is shown is what is counted";
        // The total is worked out again over all rows, not just the selected one. In the "OK" case
        // row 0 keeps 2 and row 1 gets 3, so 20,000 + 15,000 = 35,000 is expected.
        int64_t counted = 0;
        for (const ClosingProcessState::CountRow& r : state().rows) counted += r.yen * r.count;
        EXPECT_EQ(state().totalValue, counted);
    }

    // With an argument the call selects that row; without one it steps forward, and from row 9 it
    // wraps round.
    cubit.moveToNextTextField(9);
    cubit.moveToNextTextField();
    EXPECT_EQ(state().index, 0) << "after the last row, the first";
}

// Text typed on a keyboard into a row's field is read strictly: it becomes the
// count, or it is refused and the row keeps what it shows.
TEST_F(ClosingCountTest, TypedTextIsCountedOrRefused) {
    struct Case {
        const char* text;
        std::optional<std::string> message;
        int64_t quantity;  // of the "500" row afterwards, which held 4
    };
    // Commas are accepted, as "0,000" counts as 0, so "1,234" is refused for being above 999. An
    // empty field is refused and not taken as 0, and "12a" is not cut down to 12.
    const Case cases[] = {
        {"", "err_com_002", 4},
        {"0", std::nullopt, 0},
        {"0,000", std::nullopt, 0},
        {"12a", "err_com_002", 4},
        {"100,000,000", "err_com_002", 4},
        {"100,000,001", "err_com_002", 4},
        {"1,234", "err_com_002", 4},
        {"999", std::nullopt, 999},
        {"1000", "err_com_002", 4},
        {"-1", "err_com_002", 4},
        {"12", std::nullopt, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Puts the row back to 4 before each case, so a refusal is seen as 4 and not as a value
        // left by the case before. The other rows stay 0, which is why the total is the quantity
        // times 500.
        cubit.updateQuantityMoney(4, 4);
        EXPECT_EQ(cubit.typeQuantity(4, c.text), c.message);
        EXPECT_EQ(state().rows[4].count, c.quantity);
        EXPECT_EQ(state().fieldText(4), std::to_string(c.quantity));
        EXPECT_EQ(state().totalValue, c.quantity * 500);
    }
}

TEST_F(ClosingCountTest, TheClosingAsksWhenTheCountIsZeroOrDiffersFromTheTill) {
    struct Case {
        const char* name;
        int64_t startingCash, cashRevenue, withdrawn, counted;
        std::optional<std::string> message;
    };
    const std::string zero = "The total amount in the machine is 0 Yen. \nDo you want to continue closing the store";
    auto differs = [](const char* amount) {
        return "The total amount in the machine is " + std::string(amount) +
               " yen different. \nDo you want to continue closing the store?";
    };
    // The till should hold starting cash + cash revenue - withdrawals, for example 10,000 + 3,700
    // - 3,000 = 10,700. The question names the size of the gap without its direction: 31,000 and
    // 30,000 against 30,500 both give "500". A count of 0 asks even when 0 is expected, so that
    // check comes ahead of the comparison.
    const Case cases[] = {
        {"zero against zero still asks", 0, 0, 0, 0, zero},
        {"equal closes at once", 30000, 500, 0, 30500, std::nullopt},
        {"more than expected", 30000, 500, 0, 31000, differs("500")},
        {"less than expected", 30000, 500, 0, 30000, differs("500")},
        {"withdrawals leave the till", 10000, 3700, 3000, 10700, std::nullopt},
        {"one yen short", 10000, 3700, 3000, 10699, differs("1")},
        {"the float alone is an excess", 10000, 3700, 3000, 13700, differs("3,000")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClosingProcessState s;
        s.purchaseReportResult.startingCash = c.startingCash;
        s.purchaseReportResult.cashAmount = c.cashRevenue;
        s.purchaseReportResult.withdrawalAmount = c.withdrawn;
        s.totalValue = c.counted;
        EXPECT_EQ(s.confirmationMessage(), c.message);
    }
}

}  // namespace
}  // namespace pos
