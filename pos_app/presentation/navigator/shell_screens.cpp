#include "presentation/navigator/shell_screens.h"

#include <QVBoxLayout>

#include "design_system_widgets/buttons/custom_button.h"
#include "design_system_widgets/dialogs/dialog_header_widget.h"
#include "design_system_widgets/dialogs/modal_dialog.h"
#include "generated/s.h"

#include "presentation/navigator/placeholder_page.h"
#include "presentation/navigator/route_names.h"

namespace pos {
namespace {

ShellScreens::Page placeholder(const char* name) {
    return [name] { return new PlaceholderPage(QString::fromUtf8(name)); };
}

// Stands for the withdrawal options dialog: its two choices, ending with the
// option's index (WithdrawalOption order).
void placeholderWithdrawalOptions(QWidget* context, ShellScreens::Withdrawal::Done done) {
    auto* dialog = new ModalDialog(context);
    dialog->setObjectName(QStringLiteral("placeholder:WithdrawalOptions"));
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(48, 32, 48, 32);
    layout->setSpacing(24);
    const S& s = S::current();
    const std::pair<std::string, WithdrawalOption> choices[] = {
        {s.enter_money_title(), WithdrawalOption::enterMoney},
        {s.withdrawal_title(), WithdrawalOption::withdrawMoney},
    };
    for (const auto& [label, option] : choices) {
        CustomButtonParams params;
        params.label = QString::fromStdString(label);
        const int chosen = static_cast<int>(option);
        params.onPressed = [dialog, chosen] { dialog->finish(chosen); };
        layout->addWidget(new CustomButton(std::move(params)));
    }
    QLayout* panelLayout = dialog->panel()->layout();
    panelLayout->addWidget(new DialogHeaderWidget(QStringLiteral("WithdrawalOptions"), true));
    panelLayout->addWidget(body);
    dialog->openWith([done = std::move(done)](ModalDialog::Result result) {
        if (!done) return;
        if (result) {
            done(static_cast<WithdrawalOption>(*result));
        } else {
            done(std::nullopt);
        }
    });
}

}  // namespace

ShellScreens ShellScreens::placeholders() {
    ShellScreens screens;
    screens.splash = placeholder("SplashPage");
    screens.configStoreInfo = placeholder("ConfigStoreInfoPage");
    screens.mainMenuUnAuth = placeholder(routes::mainMenuUnAuth);
    screens.login = [](int optionNumber) { return new PlaceholderPage(routes::loginPage, optionNumber); };
    screens.openingProcessStore = placeholder(routes::openingProcessStorePage);
    screens.checkInList = placeholder(routes::checkInListPage);
    screens.checkPeripherals = placeholder(routes::checkPeripheralsPage);
    screens.closingProcess = placeholder(routes::closingProcessPage);
    screens.home = placeholder(routes::homePage);
    screens.mainMenu = placeholder(routes::mainMenuPage);
    screens.roleScanner = placeholder(routes::roleScanner);
    screens.storeInformation = placeholder(routes::storeInformation);
    screens.checkout = placeholder(routes::checkoutPage);
    screens.openingProcess = placeholder(routes::openingProcessPage);
    screens.closedStore = placeholder(routes::closedStorePage);
    screens.sellingReport = placeholder(routes::sellingReportPage);
    screens.withdrawal.options = placeholderWithdrawalOptions;
    screens.withdrawal.enterMoney = placeholder("EnterMoneyPage");
    screens.withdrawal.withdrawal = placeholder("WithdrawalPage");
    return screens;
}

}  // namespace pos
