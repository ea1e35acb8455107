#include "presentation/pages/print_invoice/print_invoice_management.h"

#include <gtest/gtest.h>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "domain/core/state_error.h"
#include "generated/s.h"
#include "support/fake_print_server.h"
#include "support/manual_clock.h"
#include "support/pdf_tools.h"
#include "support/print_invoice_fakes.h"
#include "support/receipt_fixture.h"
#include "support/recording_print_dialogs.h"

namespace pos {
namespace {

using test::FakePictures;
using test::FakePrintServer;
using test::FakeReceiptData;
using test::PdfTools;
using test::RecordingPrintDialogs;

PrintDestination printer(std::string name, bool isDefault = false) {
    PrintDestination d;
    d.name = std::move(name);
    d.isDefault = isDefault;
    return d;
}

// The fakes around one PrintInvoiceManagement, set up with the fixture sale
// and two printers, the second the default.
struct Rig {
    Rig() {
        data->carts["order-1"] = test::fixtureCart("order-1");
        data->coupons["order-1"] = test::fixtureReceipt().issuedCoupons;
        data->stores[7] = test::fixtureStore();
        server->destinations = {printer("Office"), printer("Receipt", true)};
    }

    PrintInvoiceManagement management() const {
        return PrintInvoiceManagement(
            PrintInvoiceServices{data, server, pictures, dataWorker, printWorker, dialogs, clock});
    }

    std::vector<PrintResult> print(QWidget* screen, const std::vector<std::optional<OrderDto>>& orders) const {
        return test::printAndWait(management(), screen, orders);
    }

    // Declared first, so they go last: like the program's, they outlive every print.
    std::shared_ptr<StoreWorker> dataWorker = std::make_shared<StoreWorker>();
    std::shared_ptr<StoreWorker> printWorker = std::make_shared<StoreWorker>();
    std::shared_ptr<FakeReceiptData> data = std::make_shared<FakeReceiptData>();
    std::shared_ptr<FakePrintServer> server = std::make_shared<FakePrintServer>();
    std::shared_ptr<FakePictures> pictures = std::make_shared<FakePictures>();
    std::shared_ptr<RecordingPrintDialogs> dialogs = std::make_shared<RecordingPrintDialogs>();
    std::shared_ptr<ManualClock> clock =
        std::make_shared<ManualClock>(DateTime::local(2024, 12, 14, 9, 6).toTimePoint());
};

class PrintInvoiceManagementTest : public ::testing::Test {
protected:
    void SetUp() override { S::load(Locale{"ja", std::nullopt, std::nullopt}); }

    std::optional<PrintResult> print(const std::optional<OrderDto>& order) {
        const auto results = rig.print(&screen, {order});
        return results.empty() ? std::nullopt : std::optional(results.front());
    }

    Rig rig;
    QWidget screen;
};

TEST_F(PrintInvoiceManagementTest, TheReceiptGoesAsOnePdfJobToTheDefaultPrinter) {
    EXPECT_EQ(print(test::fixtureOrder()), PrintResult::printed);
    EXPECT_EQ(rig.dialogs->events, (std::vector<std::string>{"wait: getting data", "hide", "wait: printing", "hide"}));
    const auto jobs = rig.server->jobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].printer, "Receipt");
    EXPECT_EQ(jobs[0].name, "Document");
    EXPECT_FALSE(jobs[0].raw);
    EXPECT_EQ(rig.pictures->fetches, 2);
    const std::string text = PdfTools(jobs[0].bytes).text();
    EXPECT_EQ(test::missingInOrder(
                  text, {"領収証", "おにぎり 鮭", "かぜ薬 顆粒 12包", "(10%オフ", "-128)", "(100円引きクーポン",
                         "-100)", "収入印紙 200円", "￥2,026", "20241214000012", "お得クーポン", "お得クーポン"}),
              "")
        << text;
}

TEST_F(PrintInvoiceManagementTest, EachFailureShowsOneErrorDialogAndPrintsNothing) {
    const S& s = S::current();
    struct Case {
        const char* name;
        std::function<void(Rig&)> arrange;
        std::string error;
    };
    const Case cases[] = {
        {"the rows cannot be read", [](Rig& r) { r.data->rowsFail = true; }, "error: server"},
        {"no store row", [](Rig& r) { r.data->stores.clear(); }, "error: server"},
        {"a sale without product lines", [](Rig& r) { r.data->carts.clear(); }, "error: server"},
        {"the receipt cannot be drawn",
         [](Rig& r) { r.data->coupons["order-1"][0].codeRM = std::string(400, 'A'); },  // too long for Code 128
         "error: " + s.error_create_pdf()},
        {"the printers cannot be listed", [](Rig& r) { r.server->listFailure = PrintServerError::Kind::timeout; },
         "error: " + s.cannot_check_printer()},
        {"no printer", [](Rig& r) { r.server->destinations.clear(); }, "error: " + s.not_found_printer()},
        {"the printer refuses the job",
         [](Rig& r) { r.server->submitFailures["Receipt"] = PrintServerError::Kind::refused; },
         "error: " + s.print_invoice_fail()},
        {"the job is not taken in time",
         [](Rig& r) { r.server->submitFailures["Receipt"] = PrintServerError::Kind::timeout; },
         "error: " + s.print_invoice_error()},
    };
    for (const Case& c : cases) {
        Rig failing;
        c.arrange(failing);
        EXPECT_EQ(failing.print(&screen, {test::fixtureOrder()}), std::vector<PrintResult>{PrintResult::failed})
            << c.name;
        EXPECT_TRUE(failing.server->jobs().empty()) << c.name;
        EXPECT_EQ(failing.dialogs->waitsOpen, 0) << c.name << ": the wait dialog is gone";
        EXPECT_EQ(failing.dialogs->errorsOpen, 1) << c.name;
        ASSERT_FALSE(failing.dialogs->events.empty()) << c.name;
        EXPECT_EQ(failing.dialogs->events.back(), c.error) << c.name;
    }
}

TEST_F(PrintInvoiceManagementTest, WithoutAnOrderNothingHappens) {
    EXPECT_EQ(print(std::nullopt), PrintResult::noOrder);
    EXPECT_TRUE(rig.dialogs->events.empty());
    EXPECT_TRUE(rig.server->jobs().empty());
}

TEST_F(PrintInvoiceManagementTest, IssuedCouponsThatCannotBeReadAreToldNotSilentlyLeftOff) {
    rig.data->couponsFail = true;
    EXPECT_EQ(print(test::fixtureOrder()), PrintResult::printedWithoutCoupons);
    ASSERT_EQ(rig.server->jobs().size(), 1u);
    EXPECT_EQ(PdfTools(rig.server->jobs()[0].bytes).text().find("お得クーポン"), std::string::npos);
    EXPECT_EQ(rig.dialogs->events.back(), "error: " + S::current().print_invoice_coupons_missing());
    EXPECT_EQ(rig.dialogs->waitsOpen, 0);
}

TEST_F(PrintInvoiceManagementTest, TwoPrintsInFlightAtOnceEachPrintTheirOwnSale) {
    rig.data->carts["order-2"] =
        test::StoredCart().product({"4900000000099", "お弁当 からあげ", 1, 498, 8}).build("order-2");
    OrderDto second = test::fixtureOrder("order-2");
    second.codeRM = "20241214000013";

    EXPECT_EQ(rig.print(&screen, {test::fixtureOrder(), second}),
              (std::vector<PrintResult>{PrintResult::printed, PrintResult::printed}));
    ASSERT_EQ(rig.server->jobs().size(), 2u);
    std::map<std::string, std::string> texts;
    for (const auto& job : rig.server->jobs()) {
        const std::string text = PdfTools(job.bytes).text();
        texts[text.find("20241214000013") != std::string::npos ? "second" : "first"] = text;
    }
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NE(texts["first"].find("おにぎり 鮭"), std::string::npos);
    EXPECT_EQ(texts["first"].find("からあげ"), std::string::npos);
    EXPECT_NE(texts["second"].find("からあげ"), std::string::npos);
    EXPECT_EQ(texts["second"].find("おにぎり"), std::string::npos);
    EXPECT_EQ(texts["second"].find("お得クーポン"), std::string::npos) << "the first sale's coupons";
}

}  // namespace
}  // namespace pos
