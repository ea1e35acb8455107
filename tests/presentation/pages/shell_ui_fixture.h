#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QApplication>
#include <QPointer>
#include <QTest>

#include "application/auth/auth_db_fixture.h"
#include "application/catalog/enter_money_customer_service.h"
#include "application/connectivity/connection_cubit.h"
#include "application/connectivity/connection_service.h"
#include "application/sale/check_out_history_service.h"
#include "design_system_widgets/design_system_fixture.h"
#include "design_system_widgets/dialogs/modal_dialog.h"
#include "infrastructure/impl_repositories/local_order_repository_impl.h"
#include "infrastructure/impl_repositories/local_peripheral_repository_impl.h"
#include "infrastructure/impl_repositories/local_reserved_product_link_repository_impl.h"
#include "infrastructure/impl_repositories/local_withdrawal_repository_impl.h"
#include "infrastructure/impl_repositories/postgres_transaction_runner.h"
#include "infrastructure/tablequery/connection_source.h"
#include "platform/service_registry.h"
#include "platform/sleeper.h"
#include "platform/store_worker.h"
#include "shell/feature_scopes.h"
#include "startup/program.h"
#include "startup/sale_service_registration.h"
#include "support/fake_print_server.h"
#include "support/held_usb_devices.h"
#include "utils/qt_dispatcher.h"

namespace pos::test {

// A machine whose network the test switches.
class SwitchableMonitor : public ConnectivityMonitor {
public:
    std::vector<ConnectivityKind> current{ConnectivityKind::ethernet};
    std::vector<ConnectivityKind> checkConnectivity() override { return current; }
    Subscription onConnectivityChanged(Listener listener) override { return listeners.add(std::move(listener)); }
    void change(const std::vector<ConnectivityKind>& kinds) {
        current = kinds;
        listeners.notify(kinds);
    }
    Listeners<std::vector<ConnectivityKind>> listeners;
};

// The shell's screens over a store's database: the staff of the login tests,
// the register services on the store worker, the app-wide holders answering
// on the Qt loop, the theme and the Japanese texts.
class ShellUiTest : public AuthDbTest {
protected:
    void SetUp() override {
        AuthDbTest::SetUp();
        AppTheme::apply(*qApp);
        S::load(Locale{"ja", std::nullopt, std::nullopt});
        ImeModeSwitchPlatform::setInstance(ime);
        // What start-up registers for the screens, over the test's database,
        // its machine and its workers; each page's scope is built from it as
        // the program builds it.
        appNavigation = std::make_shared<AuthNavigationCubit>(registry.getShared<PosService>(), local, qtCalls());
        registry.registerInstance(appNavigation);
        registry.registerInstance(authService);
        registry.registerInstance(local);
        registry.registerInstance(loginTokens);
        registry.registerInstance(heldCarts);
        registry.registerInstance(std::make_shared<AuthCubit>(
            appNavigation,
            AuthCubit::Services{authService, registry.getShared<UserService>(), registry.getShared<PosService>(), local,
                                loginTokens, heldCarts, nullptr},
            qtCalls()));
        registry.registerInstance<StateHolder<ConnectionState>>(
            std::make_shared<ConnectionCubit>(std::make_shared<ConnectionService>(monitor)));
        registry.registerInstance(std::make_shared<WithdrawalService>(
            std::make_shared<LocalWithdrawalRepositoryImpl>(registry),
            std::make_shared<PostgresTransactionRunner>(registry), registry.getShared<Clock>()));
        bindRepository<LocalOrderRepository, LocalOrderRepositoryImpl>(registry);
        bindRepository<LocalReservedProductLinkRepository, LocalReservedProductLinkRepositoryImpl>(registry);
        SaleServiceRegistration::initialize(registry);
        registry.registerInstance(worker);
        registry.registerInstance(std::make_shared<PeripheralService>(
            std::make_shared<LocalPeripheralRepositoryImpl>(ConnectionSource(registry)), printServer, usb,
            std::make_shared<RecordingSleeper>()));
        registry.registerInstance(deviceWorker);
        buildScopes();
        appNavigationListener =
            appNavigation->listen([this, last = appNavigation->state().shown](const AuthNavigation& s) mutable {
                if (std::exchange(last, s.shown) != s.shown) navigationSeen.push_back(s.shown);
            });
    }

    void TearDown() override {
        for (ModalDialog* dialog : dialogs<ModalDialog>()) {
            if (!dialog->hasEnded()) dialog->finish(std::nullopt);
        }
        usb->release();  // no device check is left waiting
        settleUi();
        ImeModeSwitchPlatform::setInstance(nullptr);
        AuthDbTest::TearDown();
    }

    // The screens' scopes anew, after a test has registered services of its own.
    void buildScopes() {
        scope.session = sessionScope(registry);
        scope.storeDay = storeDayScope(registry);
        scope.settings = settingsScope(registry);
    }

    // A login holder of its own for the window, as a new start of the program makes.
    void renewAuth() {
        scope.session.auth = scope.storeDay.auth =
            std::make_shared<AuthCubit>(appNavigation, scope.session.authServices, qtCalls());
    }

    BackgroundCalls qtCalls() { return BackgroundCalls(worker, std::make_shared<QtDispatcher>(qApp)); }

    // Runs the Qt loop until `done` holds; false when it never did.
    static bool waitFor(const std::function<bool()>& done) { return QTest::qWaitFor(done, 20000); }

    // Lets the store worker finish its queue and the loop run what came back.
    void settleUi() {
        for (int round = 0; round < 3; ++round) {
            bool reached = false;
            worker->post([&reached] { QMetaObject::invokeMethod(qApp, [&reached] { reached = true; }); });
            EXPECT_TRUE(waitFor([&] { return reached; }));
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }

    // The dialogs of every window: over a window's contents, or windows of their own.
    template <typename Dialog>
    static QList<QPointer<Dialog>> dialogs() {
        QList<QPointer<Dialog>> found;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<Dialog*>(window)) found << dialog;
            for (Dialog* dialog : window->findChildren<Dialog*>()) found << dialog;
        }
        return found;
    }

    // The dialog open over the window, if any.
    template <typename Dialog>
    static Dialog* openDialog() {
        for (Dialog* dialog : dialogs<Dialog>()) {
            if (dialog && dialog->isVisible() && !dialog->hasEnded()) return dialog;
        }
        return nullptr;
    }

    // What a scanner sends: the code's keys into whatever holds the focus, then Enter.
    static void scan(const std::string& code) {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClicks(target, QString::fromStdString(code));
        QTest::keyClick(target, Qt::Key_Return);
    }

    // Rows another register sees.
    int64_t userLinks() { return count("activity_log_user_links"); }

    std::shared_ptr<RecordingImeSwitch> ime = std::make_shared<RecordingImeSwitch>();
    std::shared_ptr<SwitchableMonitor> monitor = std::make_shared<SwitchableMonitor>();
    std::shared_ptr<AuthNavigationCubit> appNavigation;
    FeatureScopes scope;  // the checkout's is built by the checkout's tests
    Subscription appNavigationListener;
    Stage stage{QSize(1624, 824)};
    // The machine's devices: no printer, USB devices as the test says.
    std::shared_ptr<FakePrintServer> printServer = std::make_shared<FakePrintServer>();
    std::shared_ptr<HeldUsbDevices> usb = std::make_shared<HeldUsbDevices>();
    std::shared_ptr<PrintWorker> deviceWorker = std::make_shared<PrintWorker>();
};

}  // namespace pos::test
