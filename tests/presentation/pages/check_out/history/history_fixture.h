#pragma once

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include "application/sale/check_out_cubit.h"
#include "application/sale/check_out_service.h"
#include "application/sale/sale_db_fixture.h"
#include "design_system_widgets/design_system_fixture.h"
#include "domain/dtos/strategy_cart_item_dto.h"
#include "platform/store_worker.h"
#include "presentation/pages/check_out/history/check_out_history.h"
#include "presentation/pages/check_out/history/check_out_history_item.h"
#include "presentation/pages/check_out/history/check_out_history_tab.h"
#include "presentation/pages/check_out/history/history_detail_dialog.h"
#include "presentation/pages/print_invoice/print_invoice_management.h"
#include "shell/feature_scopes.h"
#include "support/program_registrations.h"
#include "utils/qt_dispatcher.h"

namespace pos::test {

inline const std::string kHistoryTea = "4901234567894";   // 1,000 yen, 10 % tax
inline const std::string kHistoryRice = "4909876543210";  // 2,000 yen, 8 % tax
inline const std::string kTenPercentOnRice = "30000000000000002";
inline const std::string kHundredOffTea = "30000000000000003";

// The purchase-history page of the checkout's tab panel, in the panel's
// place on a window of the register's size, beside a line that stands for
// the page's scan area, following a checkout holder over a store's database:
// tea and rice, a coupon on each, a negotiated price of the member for tea,
// the cashier and the member. Results come back through the Qt loop as on
// the page; the clock stands at 2024-03-01 09:00.
class HistoryTest : public SaleDbTest {
public:
    void SetUp() override {
        SaleDbTest::SetUp();
        AppTheme::apply(*qApp);
        S::load(Locale{"ja", std::nullopt, std::nullopt});
        ImeModeSwitchPlatform::setInstance(ime);
        product(101, kHistoryTea, 1000);
        product(102, kHistoryRice, 2000, 8);
        coupon(42, kTenPercentOnRice, CouponType::percentage, 10, {kHistoryRice});
        coupon(43, kHundredOffTea, CouponType::amount, 100, {kHistoryTea});
        sql("INSERT INTO strategy_products (id, created_strategy_user_code, new_price, product_code,"
            " created_strategy_store_code, customer_code, created_time, count)"
            " VALUES ('7c9e6679-7425-40de-944b-e07fc1f90ae7', $1, 800, $2, 'S001', $3, '2024-02-20 10:00:00', 0)",
            {kCashierCode, kHistoryTea, kMember});
        exec(
            "UPDATE customers SET phone = '0312345678', email = 'hanako@example.jp', gender = 'female',"
            " member_type = 'himawari' WHERE id = 7");
        service<PosService>().addUserInfo({.userId = 5});

        registry.registerInstance(worker);
        if (const auto management = printing()) registry.registerInstance(management);
        registerAsTheProgram(registry);
        scope = checkOutScope(registry).lookUps;

        checkOut =
            std::make_unique<CheckOutCubit>(test::checkOutServicesOf(registry, nullptr, clock),
                                            BackgroundCalls(worker, std::make_shared<QtDispatcher>(stage.window())),
                                            [this](std::chrono::milliseconds wait, std::function<void()> then) {
                                                QTimer::singleShot(wait, stage.window(), std::move(then));
                                            });

        scanArea = new QLineEdit(stage.window());
        scanArea->setObjectName(QStringLiteral("scanArea"));
        scanArea->setGeometry(12, 12, 780, 40);
        // Where the page puts the tab panel: right of the statistics, above the payment panel.
        tab = new CheckOutHistoryTab(*checkOut, scope, stage.window());
        tab->setGeometry(1224, 150, 388, 380);
        stage.show();
        checkOut->init();
        settle();
        scanArea->setFocus();
    }

    void TearDown() override {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            for (ModalDialog* dialog : window->findChildren<ModalDialog*>()) {
                if (!dialog->hasEnded()) dialog->finish(std::nullopt);
            }
        }
        settle();
        delete tab.data();
        checkOut.reset();
        settle();
        ImeModeSwitchPlatform::setInstance(nullptr);
        SaleDbTest::TearDown();
    }

    // The receipt printing of the test; none unless the test prints.
    virtual std::shared_ptr<PrintInvoiceManagement> printing() { return nullptr; }

    static bool waitFor(const std::function<bool()>& done) { return QTest::qWaitFor(done, 20000); }

    // The worker has ended its queue and the loop ran what came back.
    void settle() {
        for (int round = 0; round < 3; ++round) {
            bool reached = false;
            worker->post([&reached] { QMetaObject::invokeMethod(qApp, [&reached] { reached = true; }); });
            EXPECT_TRUE(waitFor([&] { return reached; }));
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }

    // A sale of the member at `time`, straight into the table.
    void sold(const std::string& code, const std::string& time, int64_t bill = 1000) {
        sql("INSERT INTO orders (order_time, user_code, customer_code, pos_id, code, final_bill)"
            " VALUES ($1::timestamp, $2, $3, $4, $5, $6)",
            {time, kCashierCode, kMember, posRow.idRM, code, bill});
    }
    // A sale of the member paid at the register.
    OrderDto paid(const Cart& cart) {
        return service<CheckOutService>().processPayment(cashier(), member(), cart, cash(), 50000, 1).value();
    }
    CartItem negotiatedTea() {
        return std::make_shared<const StrategyCartItemDto>(
            std::make_shared<const StrategyProductDto>(
                *registry.get<LocalStrategyProductRepository>().getLatestByProductCodeAndCustomerCode(kMember,
                                                                                                      kHistoryTea)),
            stocked(kHistoryTea), CartItemValues{});
    }

    // The member card, as the scan area would hand it to the checkout.
    void memberScanned() {
        checkOut->handleScannedBarcode(kMember);
        settle();
    }
    CheckOutHistory* history() const { return tab->history(); }
    std::vector<std::string> listedCodes() const {
        std::vector<std::string> codes;
        for (CheckOutHistoryItem* row : history()->rows()) codes.push_back(row->code()->text().toStdString());
        return codes;
    }
    void scrollToEnd() {
        QScrollBar* bar = history()->list()->verticalScrollBar();
        bar->setValue(bar->maximum());
        settle();
    }
    static void click(QWidget* widget) {
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
    }
    HistoryDetailDialog* openDetail(int row) {
        click(history()->rows().at(static_cast<std::size_t>(row)));
        HistoryDetailDialog* dialog = history()->detail();
        EXPECT_NE(dialog, nullptr);
        if (dialog) {
            EXPECT_TRUE(
                waitFor([&] { return !std::holds_alternative<HistoryDetailLoading>(dialog->cubit().state()); }));
        }
        settle();
        return dialog;
    }
    bool focusOnScanArea() const { return QApplication::focusWidget() == scanArea; }

    std::shared_ptr<RecordingImeSwitch> ime = std::make_shared<RecordingImeSwitch>();
    Stage stage{QSize(1624, 824)};
    std::shared_ptr<StoreWorker> worker = std::make_shared<StoreWorker>();
    LookUpScope scope;
    std::unique_ptr<CheckOutCubit> checkOut;
    QLineEdit* scanArea = nullptr;
    QPointer<CheckOutHistoryTab> tab;
};

}  // namespace pos::test
