#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <QApplication>
#include <QPointer>
#include <QTest>

#include "application/register/local_service.h"
#include "application/sale/check_out_cubit.h"
#include "application/sale/sale_db_fixture.h"
#include "design_system_widgets/design_system_fixture.h"
#include "design_system_widgets/dialogs/modal_dialog.h"
#include "domain/dtos/changed_price_cart_item_dto.h"
#include "infrastructure/auth/oauth2_manager.h"
#include "infrastructure/impl_repositories/local_auth_repository_impl.h"
#include "platform/preferences_store.h"
#include "platform/store_worker.h"
#include "presentation/pages/check_out/check_out_scope.h"
#include "shell/feature_scopes.h"
#include "support/program_registrations.h"
#include "support/temp_folder.h"
#include "utils/qt_dispatcher.h"

namespace pos::test {

// The checkout holder of a sale over a store's database, answering on the Qt
// loop, for the panels that render it: the cashier (user 5) on the register,
// the store's member, products and coupons as each test adds them, the
// theme and the Japanese texts.
class CartUiTest : public SaleDbTest {
public:
    void SetUp() override {
        SaleDbTest::SetUp();
        AppTheme::apply(*qApp);
        S::load(Locale{"ja", std::nullopt, std::nullopt});
        ImeModeSwitchPlatform::setInstance(ime);
        service<PosService>().addUserInfo({.userId = 5});
        local = std::make_shared<LocalService>(preferences);
        loginTokens = std::make_shared<Oauth2Manager<AuthenticationDto>>(
            std::nullopt, [local = local](const std::optional<AuthenticationDto>& login) { local->saveAuth(login); });
        auth = std::make_shared<AuthService>(
            AuthService::Services{std::make_shared<LocalAuthRepositoryImpl>(), local, registry.getShared<PosService>(),
                                  registry.getShared<UserService>(), registry.getShared<ActivityLogsService>(),
                                  registry.getShared<StoreService>(), loginTokens});
        checkOut = std::make_unique<CheckOutCubit>(
            test::checkOutServicesOf(registry, auth, clock),
            BackgroundCalls(worker, std::make_shared<QtDispatcher>(qApp)),
            [](std::chrono::milliseconds, const std::function<void()>& then) { then(); });
    }

    void TearDown() override {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            for (ModalDialog* dialog : window->findChildren<ModalDialog*>()) {
                if (!dialog->hasEnded()) dialog->finish(std::nullopt);
            }
        }
        settle();
        ImeModeSwitchPlatform::setInstance(nullptr);
        SaleDbTest::TearDown();
    }

    // Lets the store worker finish its queue and the loop run what came back,
    // including the steps that hand on to the worker again.
    void settle() {
        for (int round = 0; round < 4; ++round) {
            bool reached = false;
            worker->post([&reached] { QMetaObject::invokeMethod(qApp, [&reached] { reached = true; }); });
            ASSERT_TRUE(QTest::qWaitFor([&] { return reached; }, 20000));
            QCoreApplication::processEvents();
        }
    }

    void start() {
        checkOut->init();
        settle();
    }
    void scan(const std::string& code) {
        checkOut->handleScannedBarcode(code);
        settle();
    }
    const Cart& cart() const { return checkOut->state().cartItems; }

    // The checkout's scope as the shell builds it from the registry, on this fixture's store worker.
    void scopeFromRegistry() {
        registry.registerInstance(worker);
        registerAsTheProgram(registry);
        scope = checkOutScope(registry);
    }

    // The cashier sets the price of every row of the product, `yen` off (below zero: a higher price).
    void changePrice(const std::string& code, int64_t yen) {
        for (const auto& row : cart()) {
            if (row->isCoupon() || row->product()->code() != code) continue;
            checkOut->updateItemAndItsRelated(std::make_shared<const ChangedPriceCartItemDto>(
                row->product(),
                CartItemValues{.idRM = row->idRM(), .staffDiscountRM = StaffDiscountDto::fromYen(yen)}));
            settle();
            return;
        }
        FAIL() << "no row of " << code;
    }

    // The dialog open over the window, if any.
    template <typename Dialog>
    static Dialog* openDialog() {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            for (Dialog* dialog : window->findChildren<Dialog*>()) {
                if (dialog->isVisible() && !dialog->hasEnded()) return dialog;
            }
        }
        return nullptr;
    }

    std::shared_ptr<RecordingImeSwitch> ime = std::make_shared<RecordingImeSwitch>();
    TempFolder folder;
    std::shared_ptr<PreferencesStore> preferences = std::make_shared<PreferencesStore>(folder.path());
    std::shared_ptr<LocalService> local;
    std::shared_ptr<AuthService::LoginTokens> loginTokens;
    std::shared_ptr<AuthService> auth;
    std::shared_ptr<StoreWorker> worker = std::make_shared<StoreWorker>();
    std::unique_ptr<CheckOutCubit> checkOut;
    CheckOutScope scope;
};

}  // namespace pos::test
