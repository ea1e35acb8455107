#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QApplication>
#include <QPointer>
#include <QTest>

#include "application/auth/auth_db_fixture.h"
#include "design_system_widgets/design_system_fixture.h"
#include "design_system_widgets/dialogs/modal_dialog.h"
#include "platform/network_worker.h"
#include "platform/print_server.h"
#include "platform/print_worker.h"
#include "platform/service_registry.h"
#include "platform/sleeper.h"
#include "platform/store_worker.h"
#include "platform/usb_hid_enumerator.h"
#include "shell/feature_scopes.h"
#include "support/fake_coupon_server.h"
#include "support/fake_print_server.h"
#include "support/held_usb_devices.h"
#include "support/program_registrations.h"
#include "support/recording_sleeper.h"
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
        // What start-up registers, over the test's database, its machine and
        // its workers, with the login's services of the fixture, a fake store
        // server and devices as each test says; every page's scope is built
        // from it as the program builds it.
        registry.registerInstance(preferences);
        registry.registerInstance(local);
        registry.registerInstance(unsettled);
        registry.registerInstance(std::static_pointer_cast<Oauth2Manager<AuthenticationDto>>(loginTokens));
        registry.registerInstance(loginTokens);
        registry.registerInstance(authService);
        registry.registerInstance(heldCarts);
        registry.registerInstance<Dispatcher>(std::make_shared<QtDispatcher>(qApp));
        registry.registerInstance(worker);
        registry.registerInstance(networkWorker);
        registry.registerInstance(deviceWorker);
        registry.registerInstance<ConnectivityMonitor>(monitor);
        registry.registerInstance<PrintServer>(printServer);
        registry.registerInstance<UsbHidEnumerator>(usb);
        registry.registerInstance<Sleeper>(std::make_shared<RecordingSleeper>());
        server.registerClient(registry);
        registerAsTheProgram(registry);
        appNavigation = registry.getShared<AuthNavigationCubit>();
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
    void buildScopes() { scope = featureScopes(registry); }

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
    FeatureScopes scope;
    Subscription appNavigationListener;
    Stage stage{QSize(1624, 824)};
    // The machine's devices: no printer, USB devices as the test says.
    std::shared_ptr<FakePrintServer> printServer = std::make_shared<FakePrintServer>();
    std::shared_ptr<HeldUsbDevices> usb = std::make_shared<HeldUsbDevices>();
    std::shared_ptr<PrintWorker> deviceWorker = std::make_shared<PrintWorker>();
    // The store server's calls: a fake server, on a worker of their own.
    FakeCouponServer server;
    std::shared_ptr<NetworkWorker> networkWorker = std::make_shared<NetworkWorker>();
};

}  // namespace pos::test
