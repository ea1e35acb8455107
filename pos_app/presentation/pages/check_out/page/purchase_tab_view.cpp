/*
 * Builds the checkout's content once, in the constructor, and wires its parts together through
 * callbacks around one CheckOutCubit. Cart rows and the action group both lead into
 * `openNegotiation`, whose result goes to the cubit and not to a widget. `history_` and
 * `contractPrices_` have to be set before `statView` runs, because it places them in the tab
 * pages. Once built, the view keeps the cart at half the window's width and gives the focus back
 * to the scan area when a negotiation form ends.
 */
#include "presentation/pages/check_out/page/purchase_tab_view.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPointer>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include "design_system_widgets/scan_area/scan_area_widget.h"
#include "generated/s.h"
#include "presentation/pages/check_out/cart/check_out_cart_view.h"
#include "presentation/pages/check_out/cart/product_actions.h"
#include "presentation/pages/check_out/check_out_scope.h"
#include "presentation/pages/check_out/history/check_out_history_tab.h"
#include "presentation/pages/check_out/negotiation/contract_unit_price_view.h"
#include "presentation/pages/check_out/negotiation/negotiating_info_form.h"
#include "presentation/pages/check_out/page/action_group_button.h"
#include "presentation/pages/check_out/page/current_profit.h"
#include "presentation/pages/check_out/page/finder_actions.h"
#include "presentation/pages/check_out/page/flyer_button.h"
#include "presentation/pages/check_out/page/payment_revenue_stat.h"
#include "presentation/pages/check_out/page/reserved_button_action.h"
#include "presentation/pages/check_out/page/reserved_button_widget.h"
#include "presentation/pages/check_out/payment/process_check_out_view.h"
#include "utils/theme/app_theme.h"

namespace pos {
namespace {

// The line has no parent here; the layout it is added to gives it one, and with it an owner.
QFrame* verticalDivider() {
    auto* line = new QFrame;
    line->setFrameShape(QFrame::VLine);
    line->setStyleSheet(QStringLiteral("color: #C4C4C4;"));
    return line;
}

}  // namespace

PurchaseTabView::PurchaseTabView(CheckOutCubit& checkOut, const CheckOutScope& scope, std::function<void()> onMainMenu,
                                 QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("PurchaseTabView"));
    // A QWidget subclass does not paint a style sheet background by itself; without this attribute
    // the white would not show.
    setAttribute(Qt::WA_StyledBackground);
    // The object name in the selector keeps the white on this widget; a bare rule would pass down
    // to its children too.
    setStyleSheet(QStringLiteral("QWidget#PurchaseTabView { background: white; }"));

    cartView_ = new CheckOutCartView(checkOut, scope);
    // A row's price negotiation opens the form on the row's product.
    ProductActions::Negotiation rowNegotiation;
    // Without `ranks` the callback stays empty, and ProductActions is given no negotiation to
    // start.
    if (scope.negotiation.prices.ranks) {
        // `scope` is captured by copy because the constructor's reference may end before a row is
        // pressed. `checkOut` is captured by reference, so the cubit has to outlive this view.
        rowNegotiation = [this, &checkOut, scope](const CartItem& row, const CustomerDto& member,
                                                  std::function<void()> closed) {
            openNegotiation(checkOut, scope, member, row->product(), std::move(closed));
        };
    }
    auto productActions = std::make_shared<ProductActions>(checkOut, scope, cartView_, std::move(rowNegotiation));
    // The lambda shares ownership of `productActions`: nothing else here keeps it once the
    // constructor returns, so it lives as long as the callback does.
    cartView_->setProductActions(
        [productActions](const CartItem& row, const std::shared_ptr<const CustomerDto>& member,
                         std::function<void()> closed) { productActions->show(row, member, std::move(closed)); });
    ActionGroupButton::Actions actions;
    actions.mainMenu = std::move(onMainMenu);
    auto* finders = new FinderActions(checkOut, scope.lookUps, this);
    actions.findProduct = [finders] { finders->findProducts(); };
    actions.findCustomer = [finders] { finders->findMember(); };
    heldCart_ = new ReservedButtonAction(checkOut, this);
    actions.reserved = [held = heldCart_] { held->act(); };
    if (scope.negotiation.prices.ranks) {
        actions.priceNegotiation = [this, &checkOut, scope](const CustomerDto& member) {
            // No product and no end callback: from the action group the form opens for the member
            // alone, and no cart row waits to hear of its end.
            openNegotiation(checkOut, scope, member, nullptr, {});
        };
    }
    flyerButton_ = new action_group::FlyerButton(scope, this);
    actions.flyer = [flyer = flyerButton_] { flyer->press(); };
    actions_ = new ActionGroupButton(checkOut, std::move(actions));
    // This link can only be made now: the group's callback needed `heldCart_` first, and the
    // button exists only once the group does. If the cast gives null, `actBeforeLeaving` finds no
    // button and returns false.
    heldCart_->setButton(qobject_cast<ReservedButtonWidget*>(actions_->button(ActionGroupButton::reserved)));
    processCheckout_ = new ProcessCheckoutView(checkOut, scope);
    history_ = new CheckOutHistoryTab(checkOut, scope.lookUps);

    auto* block = new QVBoxLayout;
    block->setContentsMargins(0, 0, 0, 0);
    block->setSpacing(0);
    // Has to come before `statView`, which chooses between the contract-price page and a blank one
    // by testing `contractPrices_`.
    if (scope.negotiation.contractPrices) {
        contractPrices_ =
            std::make_unique<ContractUnitPriceCubit>(scope.negotiation.contractPrices, scope.callsFor(this));
    }
    // Stretch 4 against 2: of 600 spare pixels the statistics row gets 400 and the payment panel
    // 200, as far as their size limits allow.
    block->addWidget(statView(checkOut, scope), 4);
    block->addWidget(processCheckout_, 2);

    auto* right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    right->addWidget(actions_);
    right->addLayout(block, 1);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(kInset, kInset, kInset, kInset);
    layout->setSpacing(kInset);
    // Added without a stretch factor, since `resizeEvent` fixes the cart's width; the right side
    // takes what is left.
    layout->addWidget(cartView_);
    layout->addLayout(right, 1);
}

// Returns a row without a parent, which the caller's layout adopts. It also fills `revenueStat_`,
// `currentProfit_`, `tabs_` and, when there is a contract-price holder, `contractView_`.
QWidget* PurchaseTabView::statView(CheckOutCubit& checkOut, const CheckOutScope& scope) {
    // The member's revenue figures stand above the current profit.
    revenueStat_ = new PaymentRevenueStat(checkOut, scope);
    currentProfit_ = new CurrentProfit(checkOut);
    auto* stats = new QVBoxLayout;
    stats->setContentsMargins(0, 0, 0, 0);
    stats->setSpacing(0);
    // Only the revenue figures stretch, so spare height goes to them and the current profit stays
    // at the bottom.
    stats->addWidget(revenueStat_, 1);
    stats->addWidget(currentProfit_);

    // The tab panel: contract unit prices and the member's purchase history.
    tabs_ = new QTabBar;
    tabs_->setObjectName(QStringLiteral("rightTabs"));
    tabs_->addTab(QString::fromStdString(S::current().saleRegister_unit_price_on_contract_tab()));
    tabs_->addTab(QString::fromStdString(S::current().saleRegister_purchase_history()));
    tabs_->setExpanding(true);
    tabs_->setDrawBase(false);
    tabs_->setFixedHeight(33);
    // A click on a tab leaves the keyboard focus where it was, so changing tabs does not take it
    // from the scan area.
    tabs_->setFocusPolicy(Qt::NoFocus);
    tabs_->setFont(AppTheme::current().textTheme.titleSmall->withSize(14).font());
    tabs_->setStyleSheet(
        QStringLiteral("QTabBar::tab { background: transparent; color: #6D788D; border: none; padding: 4px 8px; }"
                       "QTabBar::tab:selected { background: black; color: white; border-radius: 2px; }"));
    auto* pages = new QStackedWidget;
    if (contractPrices_) {
        contractView_ = new ContractUnitPriceView(*contractPrices_, checkOut);
        pages->addWidget(contractView_);
    } else {
        // The blank page keeps the indexes in step with the tabs: history has to stay at 1, or its
        // tab would select a page that does not exist.
        pages->addWidget(new QWidget);
    }
    pages->addWidget(history_);
    // Tab bar and stack both start at index 0 after their first insertion, so connecting them only
    // now misses no change.
    connect(tabs_, &QTabBar::currentChanged, pages, &QStackedWidget::setCurrentIndex);
    auto* tabPanel = new QVBoxLayout;
    tabPanel->setContentsMargins(0, 0, 0, 0);
    tabPanel->setSpacing(0);
    tabPanel->addWidget(tabs_);
    tabPanel->addWidget(pages, 1);

    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("_StatView"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(stats, 1);
    layout->addWidget(verticalDivider());
    layout->addSpacing(10);
    layout->addWidget(verticalDivider());
    layout->addLayout(tabPanel, 1);
    return row;
}

// Members are destroyed before QWidget deletes the children. Left to that order, the
// contract-price view would still exist after `contractPrices_`, to which it holds a reference.
// Without the service the pointer is null and the delete does nothing.
PurchaseTabView::~PurchaseTabView() {
    // The tab listens to its holder: it goes first.
    delete contractView_;
}

// Opens the form and handles its end in a fixed order: first `closed`, then the focus, then the
// sale. The form may outlast this view, so the handler holds a guarded pointer and uses `checkOut`
// only while the view still exists.
void PurchaseTabView::openNegotiation(CheckOutCubit& checkOut, const CheckOutScope& scope, const CustomerDto& member,
                                      std::shared_ptr<const ProductDto> product, std::function<void()> closed) {
    QPointer<PurchaseTabView> self(this);
    NegotiatingInfoForm::open(
        this, member, std::move(product), scope,
        [self, &checkOut, closed = std::move(closed)](std::optional<NegotiatingInfoForm::Negotiated> negotiated) {
            // Comes before the check on the view, so whoever asked for the form hears of its end
            // even when the view is gone, and also when nothing was negotiated.
            if (closed) closed();
            if (!self) return;
            self->refocus();
            // An empty result means the form ended without a price; the sale stays as it was.
            if (!negotiated) return;
            // The contract-price tab takes it from the sale's new negotiation.
            checkOut.updatePriceNegotiation(negotiated->price, negotiated->productShortName);
        });
}

void PurchaseTabView::refocus() {
    // Back to the scan area, so that the next scan lands there.
    for (QWidget* up = parentWidget(); up; up = up->parentWidget()) {
        // The nearest scan area above wins; if no ancestor is one, the focus stays where it is.
        if (auto* area = qobject_cast<ScanAreaWidget*>(up)) {
            area->requestFocus();
            return;
        }
    }
}

// Keeps the cart's right edge at the middle of the window. In a window 1920 wide, half is 960 and
// the cart gets 948, because the layout's left margin already takes 12. A window 20 wide would
// give 10 - 12 = -2, which is raised to 0.
void PurchaseTabView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Half the window, whatever the page around it.
    const int half = (window() ? window()->width() : width()) / 2;
    // The width is set only when it differs, as setting it starts another layout pass.
    if (cartView_->width() != half - kInset) cartView_->setFixedWidth(std::max(0, half - kInset));
}

}  // namespace pos
