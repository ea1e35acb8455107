/*
 * Follows one receipt from a stored sale to a print job: the steps shown, the message for each
 * failure, the notice about coupons, and a cubit destroyed in the middle of a print. The fixture's
 * fakes are filled first, makeCubit hands them to a cubit together with two workers, and print
 * starts a print and runs the loop until the outcome's serial has grown. A cubit is given the
 * fakes that the members point at when it is made, so a test that replaces a fake has to make the
 * cubit anew afterwards.
 */
#include "application/printing/receipt_print_cubit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "domain/core/state_error.h"
#include "generated/s.h"
#include "platform/store_worker.h"
#include "support/fake_print_server.h"
#include "support/manual_clock.h"
#include "support/receipt_data_fakes.h"
#include "support/stored_cart.h"
#include "support/test_loop.h"

namespace pos {
namespace {

using PrintStep = ReceiptPrintState::Step;

class NoCouponPictures final : public CouponPictureSource {
public:
    // Answers with one nullopt per coupon and not with an empty vector, so that the result has an
    // entry for each coupon asked about.
    std::vector<std::optional<std::string>> fetchAll(const std::vector<CouponDto>& coupons) const override {
        return std::vector<std::optional<std::string>>(coupons.size());
    }
};

// Draws "<order code>: <lines> lines, <coupons> coupons"; or nothing, or throws, as told.
class TextReceiptRenderer final : public ReceiptRenderer {
public:
    enum class Mode { draws, drawsNothing, throws };
    // Read at each call of pdf, so a test can still set it through the shared pointer after the
    // cubit was made, as long as no print is running.
    Mode mode = Mode::draws;
    std::string pdf(const ReceiptData& receipt) const override {
        if (mode == Mode::throws) throw std::runtime_error("the barcode is too long");
        if (mode == Mode::drawsNothing) return {};
        // Puts the gathered data into the job's bytes, where a test can read it: the fixture's
        // sale gives "20241214000012: 2 lines, 1 coupons".
        return receipt.order.codeRM.value_or("") + ": " + std::to_string(receipt.lines.size()) + " lines, " +
               std::to_string(receipt.issuedCoupons.size()) + " coupons";
    }
};

PrintDestination receiptPrinter(std::string name, bool isDefault = false) {
    PrintDestination d;
    d.name = std::move(name);
    d.isDefault = isDefault;
    return d;
}

OrderDto receiptOrder() {
    OrderDto sale;
    // The id and the store number are the keys under which SetUp files the cart, the coupons and
    // the store; a change here has to be made there too.
    sale.uuidRM = "order-1";
    sale.codeRM = "20241214000012";
    sale.storeIdRM = 7;
    return sale;
}

// One receipt's print over a stored sale of two product lines in store 7
// and two printers, the second the default; the workers' results come back
// through a loop of the test's.
class ReceiptPrintCubitTest : public ::testing::Test {
public:
    void SetUp() override {
        // The expected messages come from S::current(), so the catalog has to be loaded before a
        // test body reads it.
        S::load(Locale{"en", {}, {}});
        sales->carts["order-1"] = test::StoredCart()
                                      .product({"4900000000001", "おにぎり 鮭", 2, 150, 8})
                                      .product({"4900000000002", "緑茶"})
                                      .build();
        StoreDto store;
        store.idRM = 7;
        sales->stores[7] = store;
        CouponDto coupon;
        coupon.codeRM = "30000000000000001";
        sales->coupons["order-1"] = {coupon};
        // The default stands second, so a job that arrives at "Receipt" shows that the default
        // mark was followed and not the list order.
        server->destinations = {receiptPrinter("Office"), receiptPrinter("Receipt", true)};
    }

    std::unique_ptr<ReceiptPrintCubit> makeCubit() {
        // Both BackgroundCalls have the same type, so swapping them would still compile: the data
        // worker goes first, the print worker second.
        auto made = std::make_unique<ReceiptPrintCubit>(
            ReceiptPrintCubit::Services{sales, server, std::make_shared<NoCouponPictures>(), renderer,
                                        std::make_shared<ManualClock>()},
            BackgroundCalls(dataWorker, loop), BackgroundCalls(printWorker, loop));
        // Step and outcome are recorded together, one entry in each vector per reported state.
        // Neither vector is cleared here, so entries run on from one cubit to the next unless a
        // test clears them.
        seen = made->listen([this](const ReceiptPrintState& state) {
            steps.push_back(state.step);
            outcomes.push_back(state.outcome);
        });
        return made;
    }

    // Prints and runs the loop until the print has ended.
    const ReceiptPrintState& print(bool couponsMissing = false) {
        // The serial grows with each ending, which tells this print's ending from the one before.
        // Waiting for the step alone could be satisfied by an earlier print that already stands at
        // ended.
        const uint64_t before = cubit->state().outcome.serial;
        cubit->print(receiptOrder(), couponsMissing);
        EXPECT_TRUE(loop->runUntil([this, before] { return cubit->state().outcome.serial > before; }));
        EXPECT_EQ(cubit->state().step, PrintStep::ended);
        // Handed out by reference, so the result has to be read before the cubit is replaced or
        // destroyed.
        return cubit->state();
    }

    std::shared_ptr<StoreWorker> dataWorker = std::make_shared<StoreWorker>();
    std::shared_ptr<StoreWorker> printWorker = std::make_shared<StoreWorker>();
    std::shared_ptr<test::TestLoop> loop = std::make_shared<test::TestLoop>();
    std::shared_ptr<test::FakeReceiptData> sales = std::make_shared<test::FakeReceiptData>();
    std::shared_ptr<test::FakePrintServer> server = std::make_shared<test::FakePrintServer>();
    std::shared_ptr<TextReceiptRenderer> renderer = std::make_shared<TextReceiptRenderer>();
    std::vector<PrintStep> steps;
    std::vector<Outcome> outcomes;
    Subscription seen;
    // Has to stay the last member: members are initialised in the order of declaration, and
    // makeCubit uses the workers, the loop, the fakes and seen. It runs before SetUp, which then
    // fills the same shared fakes that this cubit was given.
    std::unique_ptr<ReceiptPrintCubit> cubit = makeCubit();
};

TEST_F(ReceiptPrintCubitTest, TheReceiptGoesAsOneJobToTheDefaultPrinterStepByStep) {
    const ReceiptPrintState& ended = print();
    EXPECT_EQ(ended.result, PrintResult::printed);
    // Serial 1 with an empty message is a first ending without a failure.
    EXPECT_EQ(ended.outcome, (Outcome{1, ""}));
    EXPECT_EQ(ended.notice, "");
    EXPECT_EQ(steps, (std::vector<PrintStep>{PrintStep::gathering, PrintStep::drawing, PrintStep::printing,
                                             PrintStep::ended}));
    const auto jobs = server->jobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].printer, "Receipt");
    EXPECT_EQ(jobs[0].bytes, "20241214000012: 2 lines, 1 coupons") << "the sale as read back";
}

TEST_F(ReceiptPrintCubitTest, EachFailureEndsThePrintWithItsCatalogMessageAndPrintsNothing) {
    const S& s = S::current();
    struct Case {
        const char* name;
        // Takes the fixture as an argument, so that it reaches the fakes in place when the case
        // runs and not those that were there when the table was built.
        std::function<void(ReceiptPrintCubitTest&)> arrange;
        std::string failure;
        // Set for the three cases in which the sale's data cannot be gathered; failures in drawing
        // or at the printer leave it false.
        bool storeFailed = false;
    };
    const Case cases[] = {
        {"the rows cannot be read", [](ReceiptPrintCubitTest& t) { t.sales->rowsFail = true; }, s.err_com_007(), true},
        {"no store row", [](ReceiptPrintCubitTest& t) { t.sales->stores.clear(); }, s.err_com_007(), true},
        {"a sale without product lines", [](ReceiptPrintCubitTest& t) { t.sales->carts.clear(); }, s.err_com_007(),
         true},
        {"the receipt draws nothing",
         [](ReceiptPrintCubitTest& t) { t.renderer->mode = TextReceiptRenderer::Mode::drawsNothing; },
         s.error_create_pdf()},
        {"the receipt cannot be drawn",
         [](ReceiptPrintCubitTest& t) { t.renderer->mode = TextReceiptRenderer::Mode::throws; }, s.error_create_pdf()},
        {"the printers cannot be listed",
         [](ReceiptPrintCubitTest& t) { t.server->listFailure = PrintServerError::Kind::timeout; },
         s.cannot_check_printer()},
        {"no printer", [](ReceiptPrintCubitTest& t) { t.server->destinations.clear(); }, s.not_found_printer()},
        {"the printer refuses the job",
         [](ReceiptPrintCubitTest& t) { t.server->submitFailures["Receipt"] = PrintServerError::Kind::refused; },
         s.print_invoice_fail()},
        {"the job is not taken in time",
         [](ReceiptPrintCubitTest& t) { t.server->submitFailures["Receipt"] = PrintServerError::Kind::timeout; },
         s.print_invoice_error()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server = std::make_shared<test::FakePrintServer>();
        sales = std::make_shared<test::FakeReceiptData>();
        renderer = std::make_shared<TextReceiptRenderer>();
        // Fills whatever fakes the members point at, so it has to follow the three replacements.
        // Then arrange spoils one thing, and the new cubit comes last, which is why each case ends
        // with serial 1 again.
        SetUp();
        c.arrange(*this);
        cubit = makeCubit();
        const ReceiptPrintState& ended = print();
        EXPECT_EQ(ended.result, PrintResult::failed);
        EXPECT_EQ(ended.outcome, (Outcome{1, c.failure}));
        EXPECT_EQ(ended.storeFailed, c.storeFailed);
        EXPECT_TRUE(server->jobs().empty());
    }
}

TEST_F(ReceiptPrintCubitTest, CouponsThatCannotBeShownAreToldAfterTheReceiptPrinted) {
    struct Case {
        const char* name;
        bool couponsUnreadable;
        bool neverIssued;
        std::size_t couponsDrawn;
    };
    // Coupons that were never issued change only the notice: the one stored coupon is still read
    // and drawn. Unreadable coupons leave 0 on the receipt, which prints all the same.
    const Case cases[] = {
        {"the issued coupons cannot be read", true, false, 0},
        {"the coupons were never issued", false, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Assigned in each pass because sales is kept between the cases; without it the first
        // case's failure would carry over into the second. The server is new each time, so its job
        // list holds this case's job alone.
        sales->couponsFail = c.couponsUnreadable;
        server = std::make_shared<test::FakePrintServer>();
        server->destinations = {receiptPrinter("Receipt", true)};
        cubit = makeCubit();
        const ReceiptPrintState& ended = print(c.neverIssued);
        EXPECT_EQ(ended.result, PrintResult::printedWithoutCoupons);
        EXPECT_EQ(ended.notice, S::current().print_invoice_coupons_missing());
        EXPECT_FALSE(ended.outcome.failed());
        ASSERT_EQ(server->jobs().size(), 1u);
        EXPECT_EQ(server->jobs()[0].bytes, "20241214000012: 2 lines, " + std::to_string(c.couponsDrawn) + " coupons");
    }
}

TEST_F(ReceiptPrintCubitTest, EachPrintEndsAfreshSoAFailureEqualToTheLastIsToldAgain) {
    const std::string noPrinter = S::current().not_found_printer();
    server->destinations.clear();
    EXPECT_EQ(print().outcome, (Outcome{1, noPrinter}));

    // Drops what was reported up to the first ending, so that the vector holds the second print's
    // reports with its ending last.
    outcomes.clear();
    EXPECT_EQ(print().outcome, (Outcome{2, noPrinter})) << "equal to the last, and still news";
    // At least one report has to precede the ending, or the loop below would have nothing to
    // check.
    ASSERT_GE(outcomes.size(), 2u);
    // Stops short of the last entry, which is the ending itself. Until then the serial stays at 1
    // while the message is already emptied, and only the ending moves it to 2.
    for (std::size_t i = 0; i + 1 < outcomes.size(); ++i) {
        EXPECT_EQ(outcomes[i], (Outcome{1, ""})) << "while it runs, the last failure is not shown again";
    }

    server->destinations = {receiptPrinter("Receipt", true)};
    EXPECT_EQ(print().outcome, (Outcome{3, ""}));
    EXPECT_EQ(server->jobs().size(), 1u);
}

TEST_F(ReceiptPrintCubitTest, APrintWhoseHolderHasGoneSendsNothingToThePrinter) {
    std::promise<void> opened;
    // Blocks the print worker, so that whatever the print posts to it has to wait behind this task
    // until the promise is set.
    printWorker->post([gate = opened.get_future().share()] { gate.wait(); });
    cubit->print(receiptOrder(), false);
    // Once the data worker has settled, the gathering is over and the drawing is waiting behind
    // the gate.
    ASSERT_TRUE(loop->settle(*dataWorker));
    EXPECT_EQ(cubit->state().step, PrintStep::drawing);
    // The cubit has to go before the gate opens, so that the waiting work finds its holder gone
    // when its turn comes.
    cubit.reset();
    opened.set_value();
    // Lets the print worker run dry before the checks; without this, an empty job list could just
    // mean that the work had not run yet.
    ASSERT_TRUE(loop->settle(*printWorker));
    EXPECT_TRUE(server->jobs().empty());
    EXPECT_EQ(server->lists(), 0) << "not even the printers are asked for";
}

}  // namespace
}  // namespace pos
