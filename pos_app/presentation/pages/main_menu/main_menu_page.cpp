/*
 * Builds the register's main menu and puts a staff login in front of each option. The constructor
 * stacks a loading view, an error view and the menu, and the state of home_ picks the one that
 * shows, from the moment the page is polished. A tile press runs through optionPressed to
 * loginThen, and what follows a login reaches the navigator by push or showProductOptionDialog.
 * The grid kind settles which tiles react, once when they are built and again at each press. The
 * login and withdrawal callbacks hold a QPointer to the page, because they can run after it is
 * gone.
 */
#include "presentation/pages/main_menu/main_menu_page.h"

#include <algorithm>

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "design_system_widgets/app_assets.h"
#include "design_system_widgets/dialogs/placeholders.h"
#include "design_system_widgets/text_fields/common_text_field.h"
#include "design_system_widgets/title_widgets.h"
#include "design_system_widgets/widget_support.h"
#include "generated/s.h"
#include "platform/debug_log.h"
#include "presentation/navigator/navigator.h"
#include "presentation/navigator/route_names.h"
#include "presentation/pages/authentication/login_dialog.h"
#include "presentation/pages/main_menu/option_button.h"
#include "presentation/pages/store_operation/opening_process_app_bar.h"
#include "utils/theme/app_theme.h"
#include "utils/theme/theme_colors.h"

namespace pos {
namespace {

// Seven tiles at four to a row fill the first row and leave three for the second.
constexpr int kColumns = 4;
constexpr int kSpacing = 24;

struct OptionText {
    int number;
    LoginPurpose purpose;  // what the option's login is for
    // A pointer to the text's getter, not the text: it is called on the current S when the menu is
    // built, not when this static table is set up.
    std::string (S::*label)() const;
    const char* icon;
};

// The seven options, in the order of their numbers; both grids show them all.
const OptionText kOptions[] = {
    {1, LoginPurpose::openingProcess, &S::mainMenu_openingProcess, AppAssets::icOpenProcess},
    {2, LoginPurpose::registerToSell, &S::mainMenu_registerToSell, AppAssets::icRegisterSell},
    {3, LoginPurpose::closingProcess, &S::mainMenu_closingProcess, AppAssets::icClosingProcess},
    {4, LoginPurpose::cashInspection, &S::mainMenu_button_title_cash_inspection, AppAssets::icCashInspection},
    {5, LoginPurpose::practice, &S::mainMenu_button_title_practice, AppAssets::icPractice},
    {6, LoginPurpose::settings, &S::mainMenu_setting, AppAssets::icSetting},
    {7, LoginPurpose::withdrawal, &S::withdrawal_page, AppAssets::icWithdrawalMoney},
};

// "Reset" and "Logout": filled, 8-pixel corners, a 2-pixel border; fixed texts.
QPushButton* finishingButton(const QString& label) {
    // Made without a parent; the layout it is added to gives it one.
    auto* button = new QPushButton(label);
    button->setProperty("buttonKind", QStringLiteral("filled"));
    button->setStyleSheet(QStringLiteral("QPushButton { border: 2px solid black; border-radius: 8px; }"));
    button->setFont(TextStyles::textStyles(AppTheme::current()).titleLarge.withWeight(700).font());
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

}  // namespace

MainMenuScreen::MainMenuScreen(const SessionScope& scope, Grid grid, ShellScreens::Withdrawal withdrawal,
                               QWidget* parent)
    : QWidget(parent), scope_(scope), grid_(grid), withdrawal_(std::move(withdrawal)) {
    setAutoFillBackground(true);
    appBar_ = new OpeningProcessAppBar(scope_.appBarServices, scope_.worker, scope_.clock, &home_, false);

    // The order fixes the indices that render and bodyIndex use: 0 loading, 1 error, 2 menu. The
    // error view with no message only holds place 1, so that the menu sits at 2 from the start.
    body_ = new QStackedWidget;
    body_->addWidget(new AppLoadingWidget);
    body_->addWidget(new AppErrorWidget(QString()));
    body_->addWidget(buildMenu());

    auto* content = new QWidget;
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);
    contentLayout->addWidget(appBar_);
    contentLayout->addWidget(body_, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new IgnoreFocusWidget(content));

    // States that arrive before the polish are dropped here without loss, since event() then
    // renders whatever state is current.
    subscription_ = home_.listen([this](const HomeState& state) {
        if (polished_) render(state);
    });
}

// Cancelled in the body, while home_ and the widgets still exist, so that no state reaches render
// during the teardown.
MainMenuScreen::~MainMenuScreen() { subscription_.cancel(); }

bool MainMenuScreen::event(QEvent* event) {
    // The body is chosen in the page's place: showing the menu polishes it,
    // and a page polished before the navigator takes it is polished again
    // whole as it gets its parent.
    if (event->type() == QEvent::Polish && !polished_) {
        // Set before the render, so this branch runs once and later states pass the listener's
        // check.
        polished_ = true;
        render(home_.state());
    }
    return QWidget::event(event);
}

// Installed on the inner menu widget alone, so painting the loading or error view does not count
// as the first frame. The event is passed on, not consumed, and the menu still paints itself.
bool MainMenuScreen::eventFilter(QObject* watched, QEvent* event) {
    // How long the register takes to reach its menu is measured by this line.
    if (watched == menu_ && event->type() == QEvent::Paint && !painted_) {
        painted_ = true;
        debugLog()->info("main menu: first frame");
    }
    return QWidget::eventFilter(watched, event);
}

// Fills tiles_, menu_, reset_ and logout_ and returns the scrolling wrapper, not the menu itself;
// menu_ keeps pointing at the inner widget that eventFilter watches. It must run once only, as
// tiles_ is appended to and never emptied.
QWidget* MainMenuScreen::buildMenu() {
    const S& s = S::current();
    auto* menu = new QWidget;
    menu_ = menu;
    menu->installEventFilter(this);
    auto* column = new QVBoxLayout(menu);
    column->setContentsMargins(48, 24, 48, 24);
    column->setSpacing(0);
    column->addWidget(TitleWidgets::titleBand(QString::fromStdString(s.mainMenu_title())));
    column->addSpacing(32);

    auto* grid = new QGridLayout;
    grid->setSpacing(kSpacing);
    for (const OptionText& text : kOptions) {
        // offers reads grid_, which the initializer list has set before the constructor's body
        // builds the menu. The purpose is copied into the action, so each tile carries its own.
        OptionButton::Option option{text.number, QString::fromStdString((s.*text.label)()),
                                    QString::fromLatin1(text.icon), offers(text.purpose),
                                    [this, purpose = text.purpose] { optionPressed(purpose); }};
        auto* tile = new OptionButton(std::move(option));
        tiles_.push_back(tile);
        // The place follows from the running index: tile 5 has index 4 and goes to row 1, column
        // 0; tile 7 has index 6 and goes to row 1, column 2.
        const int index = static_cast<int>(tiles_.size()) - 1;
        grid->addWidget(tile, index / kColumns, index % kColumns);
    }
    // Equal stretch makes the four columns share the width alike, whatever the lengths of their
    // labels.
    for (int c = 0; c < kColumns; ++c) grid->setColumnStretch(c, 1);
    column->addLayout(grid, 1);
    column->addSpacing(32);

    auto* reset = finishingButton(QStringLiteral("Reset"));
    auto* logout = finishingButton(QStringLiteral("Logout"));
    connect(reset, &QPushButton::clicked, this, [this] {
        // Settings work: only a login with the settings role may reset the register.
        loginThen(LoginPurpose::settings, [auth = scope_.auth] { auth->reset(); });
    });
    // Unlike "Reset", this asks for no login first, and it is active in both grids.
    connect(logout, &QPushButton::clicked, this, [auth = scope_.auth] { auth->logout(); });
    reset_ = reset;
    logout_ = logout;
    auto* finishing = new QHBoxLayout;
    finishing->setSpacing(24);
    finishing->addStretch();
    finishing->addWidget(reset);
    finishing->addWidget(logout);
    column->addLayout(finishing);

    return scrollingContentPolishedInPlace(menu);
}

OptionButton* MainMenuScreen::tile(int number) const {
    // A number without a tile, such as 8, gives a null pointer, which the caller has to check.
    const auto found =
        std::find_if(tiles_.begin(), tiles_.end(), [number](const OptionButton* t) { return t->number() == number; });
    return found == tiles_.end() ? nullptr : *found;
}

int MainMenuScreen::bodyIndex() const { return body_->currentIndex(); }

void MainMenuScreen::render(const HomeState& state) {
    if (state.isLoading()) {
        body_->setCurrentIndex(0);
    } else if (const std::string* error = state.error()) {
        // The message goes in through the constructor, so each error gets a new widget. Inserting
        // it at 1 moves the old one to 2 and the menu to 3; removing the old one brings the menu
        // back to 2.
        QWidget* old = body_->widget(1);
        body_->insertWidget(1, new AppErrorWidget(QString::fromStdString(*error)));
        body_->removeWidget(old);
        // removeWidget takes the widget out of the stack but does not delete it, so it would
        // otherwise stay a hidden child until the page goes.
        old->deleteLater();
        body_->setCurrentIndex(1);
    } else {
        body_->setCurrentIndex(2);
    }
}

// Exactly one of the two callbacks runs at most, and only while the page still exists. That check
// lets callers capture a plain `this` in the functions they pass. Either may be empty, which means
// that nothing follows that outcome.
void MainMenuScreen::loginThen(LoginPurpose purpose, std::function<void()> then, std::function<void()> otherwise) {
    QPointer<MainMenuScreen> self(this);
    LoginDialog::open(this, scope_, purpose,
                      [self, then = std::move(then), otherwise = std::move(otherwise)](bool loggedIn) {
                          // The login may have moved the window on: a menu that is gone does nothing more.
                          if (!self) return;
                          if (loggedIn) {
                              if (then) then();
                          } else if (otherwise) {
                              otherwise();
                          }
                      });
}

// A page that is in no navigator opens nothing, and afterClosed is then not called either.
void MainMenuScreen::push(const char* route, std::function<void()> afterClosed) {
    Navigator* navigator = Navigator::of(this);
    if (!navigator) return;
    Navigator::OnPopped onPopped;
    // The navigator hands over the closed page's result; the wrapper drops it, as afterClosed
    // takes no argument. Without afterClosed, onPopped stays empty.
    if (afterClosed) onPopped = [afterClosed = std::move(afterClosed)](const QVariant&) { afterClosed(); };
    navigator->push(QString::fromLatin1(route), {}, std::move(onPopped));
}

bool MainMenuScreen::offers(LoginPurpose purpose) const {
    const bool opening = purpose == LoginPurpose::openingProcess;
    return grid_ == Grid::unAuthorized ? opening : !opening;
}

void MainMenuScreen::optionPressed(LoginPurpose purpose) {
    // A tile that is not offered is disabled already; the check keeps the same rule for the call
    // itself.
    if (!offers(purpose)) return;
    switch (purpose) {
        case LoginPurpose::openingProcess:
            // The login itself moves the window on.
            loginThen(purpose, {});
            break;
        // The user is reloaded on both ways back to this menu: when the checkout page is popped,
        // and when the login ends without success.
        case LoginPurpose::registerToSell: {
            const auto reload = [this] { home_.reloadUser(); };
            loginThen(
                purpose, [this, reload] { push(routes::checkoutPage, reload); }, reload);
            break;
        }
        case LoginPurpose::closingProcess:
            loginThen(purpose, [this] { push(routes::closingProcessPage); });
            break;
        case LoginPurpose::cashInspection:
        case LoginPurpose::practice:
            loginThen(purpose, {});
            break;
        case LoginPurpose::settings:
            loginThen(purpose, [this] { push(routes::checkPeripheralsPage); });
            break;
        // Leads to a choice between two pages instead of straight to one.
        case LoginPurpose::withdrawal:
            loginThen(purpose, [this] { showProductOptionDialog(); });
            break;
    }
}

void MainMenuScreen::showProductOptionDialog() {
    // Without a function that shows the choice there is nothing to open, and the login has no
    // further effect.
    if (!withdrawal_.options) return;
    QPointer<MainMenuScreen> self(this);
    withdrawal_.options(this, [self](std::optional<WithdrawalOption> choice) {
        // An empty choice means that none was made, and the menu simply stays.
        if (!self || !choice) return;
        Navigator* navigator = Navigator::of(self);
        if (!navigator) return;
        // Refers into the page's own member, which is sound because self was checked just above
        // and the function is called at once. Only enterMoney has its own branch; any other choice
        // takes the withdrawal page.
        const ShellScreens::Page& page =
            *choice == WithdrawalOption::enterMoney ? self->withdrawal_.enterMoney : self->withdrawal_.withdrawal;
        // An unset page function is skipped, since calling an empty std::function would throw.
        if (page) navigator->pushPage(page());
    });
}

}  // namespace pos
