#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "application/sale/check_out_cubit.h"
#include "application/sale/sale_db_fixture.h"
#include "design_system_widgets/design_system_fixture.h"
#include "design_system_widgets/dialogs/modal_dialog.h"
#include "platform/cups_print_server.h"
#include "platform/network_worker.h"
#include "platform/store_worker.h"
#include "presentation/pages/check_out/payment/process_check_out_view.h"
#include "presentation/pages/print_invoice/invoice_receipt_printer.h"
#include "presentation/pages/print_invoice/print_invoice_management.h"
#include "shell/feature_scopes.h"
#include "support/print_invoice_fakes.h"
#include "support/private_print_server.h"
#include "support/program_registrations.h"
#include "support/recording_print_dialogs.h"
#include "utils/qt_dispatcher.h"

namespace pos::test {

inline const std::string kTea = "4901234567894";   // 1,000 yen, 10 % tax
inline const std::string kRice = "4909876543210";  // 10,000 yen, 10 % tax
inline const std::string kTenPercentOnTea = "30000000000000001";
inline const std::string kFiveHundredOnRice = "30000000000000002";

// The store server's answer to a check of used coupons.
inline std::string checkedCoupons(const std::vector<std::pair<std::string, bool>>& codes) {
    std::string items;
    for (const auto& [code, available] : codes) {
        if (!items.empty()) items += ",";
        items += R"({"barCode":")" + code + R"(","available":)" + (available ? "true" : "false") + R"(,"message":""})";
    }
    return R"({"data":[)" + items + "]}";
}

// The payment panel on a window of the register's size, beside a line that
// stands for the page's scan area, over a store's database: tea and rice
// with a coupon each, the cashier (user 5) on the register with an open
// activity log, a fake store server, a settable connection and the private
// print server with one receipt queue. The checkout's holder is the page's;
// results come back through the Qt loop as on the page.
class PaymentPanelTest : public SaleDbTest {
public:
    using SaleDbTest::server;

    void SetUp() override {
        SaleDbTest::SetUp();
        AppTheme::apply(*qApp);
        S::load(Locale{"ja", std::nullopt, std::nullopt});
        ImeModeSwitchPlatform::setInstance(ime);
        product(101, kTea, 1000);
        product(102, kRice, 10000);
        coupon(41, kTenPercentOnTea, CouponType::percentage, 10, {kTea});
        coupon(42, kFiveHundredOnRice, CouponType::amount, 500, {kRice});
        service<PosService>().addUserInfo({.userId = 5});
        service<ActivityLogsService>().update(posRow.idRM, 1, 5);
        printServer.addQueue({"Receipt", printer.uri()});
        printServer.setDefault("Receipt");

        registry.registerInstance(worker);
        registry.registerInstance(std::make_shared<PrintInvoiceManagement>(PrintInvoiceServices{
            registry.getShared<ReceiptDataSource>(), std::make_shared<CupsPrintServer>(printServer.options()),
            std::make_shared<FakePictures>(), printWorker, printWorker, printDialogs, clock}));
        registerAsTheProgram(registry);
        scope = checkOutScope(registry);
        scope.networkWorker = network;  // a network worker of its own kind, which the registry does not hold

        checkOut =
            std::make_unique<CheckOutCubit>(test::checkOutServicesOf(registry, nullptr, clock),
                                            BackgroundCalls(worker, std::make_shared<QtDispatcher>(stage.window())),
                                            [this](std::chrono::milliseconds wait, std::function<void()> then) {
                                                QTimer::singleShot(wait, stage.window(), std::move(then));
                                            });

        scanArea = new QLineEdit(stage.window());
        scanArea->setObjectName(QStringLiteral("scanArea"));
        view = new ProcessCheckoutView(*checkOut, scope, stage.window());
        view->setFocusBack([this] {
            ++focusBacks;
            scanArea->setFocus();
        });
        // The panel as the page lays it: the lower right of the window.
        scanArea->setGeometry(12, 12, 780, 40);
        view->setGeometry(812, 824 - 12 - 290, 800, 290);
        stage.show();
        checkOut->init();
        settle();
        scanArea->setFocus();
    }

    void TearDown() override {
        for (ModalDialog* dialog : dialogs<ModalDialog>()) {
            if (dialog && !dialog->hasEnded()) dialog->finish(std::nullopt);
        }
        settle();
        delete view.data();
        checkOut.reset();
        settle();
        ImeModeSwitchPlatform::setInstance(nullptr);
        SaleDbTest::TearDown();
    }

    // Runs the Qt loop until `done` holds; false when it never did.
    static bool waitFor(const std::function<bool()>& done) { return QTest::qWaitFor(done, 20000); }

    // Both workers have ended their queues and the loop ran what came back.
    void settle() {
        for (int round = 0; round < 3; ++round) {
            for (SerialWorker* each :
                 {static_cast<SerialWorker*>(network.get()), static_cast<SerialWorker*>(worker.get())}) {
                bool reached = false;
                each->post([&reached] { QMetaObject::invokeMethod(qApp, [&reached] { reached = true; }); });
                EXPECT_TRUE(waitFor([&] { return reached; }));
            }
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }

    void scan(const std::string& code) {
        checkOut->handleScannedBarcode(code);
        settle();
    }
    void offline() { connectivity->set({ConnectivityKind::none}); }

    // The dialogs over the window, of the kind asked for.
    template <typename Dialog>
    static QList<QPointer<Dialog>> dialogs() {
        QList<QPointer<Dialog>> found;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<Dialog*>(window)) found << dialog;
            for (Dialog* dialog : window->findChildren<Dialog*>()) found << dialog;
        }
        return found;
    }
    // The dialog of that kind open over the window, if any.
    template <typename Dialog>
    static Dialog* openDialog() {
        for (Dialog* dialog : dialogs<Dialog>()) {
            if (dialog && dialog->isVisible() && !dialog->hasEnded()) return dialog;
        }
        return nullptr;
    }
    template <typename Dialog>
    Dialog* waitForDialog() {
        Dialog* found = nullptr;
        EXPECT_TRUE(waitFor([&] { return (found = openDialog<Dialog>()) != nullptr; }));
        return found;
    }

    // Product and coupon codes of the checkout's rows, top to bottom.
    std::vector<std::string> cartCodes() const {
        std::vector<std::string> codes;
        for (const auto& row : checkOut->state().cartItems) {
            const auto* coupon = row->asCouponCartItem();
            codes.push_back(coupon ? coupon->coupon()->code() : row->product()->code());
        }
        return codes;
    }
    bool focusOnScanArea() const { return QApplication::focusWidget() == scanArea; }

    std::shared_ptr<RecordingImeSwitch> ime = std::make_shared<RecordingImeSwitch>();
    Stage stage{QSize(1624, 824)};
    std::shared_ptr<StoreWorker> worker = std::make_shared<StoreWorker>();
    std::shared_ptr<NetworkWorker> network = std::make_shared<NetworkWorker>();
    std::shared_ptr<StoreWorker> printWorker = std::make_shared<StoreWorker>();
    PrivatePrintServer printServer;
    RawListener printer;
    std::shared_ptr<RecordingPrintDialogs> printDialogs = std::make_shared<RecordingPrintDialogs>();
    CheckOutScope scope;
    std::unique_ptr<CheckOutCubit> checkOut;
    QLineEdit* scanArea = nullptr;
    QPointer<ProcessCheckoutView> view;
    int focusBacks = 0;
};

}  // namespace pos::test
