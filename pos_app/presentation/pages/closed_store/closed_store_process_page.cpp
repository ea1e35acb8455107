/*
 * Builds the store's closing page, with a row of option buttons, two charts above a table and an
 * exit button, together with the dialogs the options open. A click on an option that has a handler
 * creates fresh content and actions and passes them to openDialog, which wraps them in a
 * ClosedStoreProcessDialog. The action buttons do not know their dialog beforehand; they look for
 * it among their parents when clicked. The page keeps its own copy of the scope for these later
 * clicks, and it owns the cubits that the charts read.
 */
#include "presentation/pages/closed_store/closed_store_process_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "design_system_widgets/app_bar/app_bar_content.h"
#include "design_system_widgets/buttons/custom_button.h"
#include "design_system_widgets/dialogs/dialog_button_row.h"
#include "design_system_widgets/dialogs/dialog_header_widget.h"
#include "generated/s.h"
#include "presentation/pages/closed_store/closed_store_tables.h"
#include "presentation/pages/closed_store/revenue_charts.h"
#include "presentation/pages/store_operation/store_day_scope.h"
#include "utils/qt_text.h"

namespace pos {
namespace {

// fromRgba reads the value as alpha, red, green and blue, so the leading FF makes the colour
// opaque. name() leaves the alpha out and gives #4faaaf for the style sheets.
const QColor kAccent = QColor::fromRgba(0xFF4FAAAF);

// A button that ends the dialog around it.
CustomButton* closingButton(const std::string& label, const char* name) {
    CustomButtonParams params;
    params.label = text(label);
    auto* button = new CustomButton(params);
    button->setObjectName(QString::fromLatin1(name));
    button->setFixedSize(160, 58);
    QObject::connect(button, &QAbstractButton::clicked, button, [button] {
        // The button is built before its dialog, so the dialog can only be found at click time, by
        // climbing from the button through its parents. The return ends the walk at the nearest
        // ModalDialog, so a dialog further out stays open. Outside a dialog the click does
        // nothing.
        for (QWidget* w = button; w; w = w->parentWidget()) {
            if (auto* dialog = qobject_cast<ModalDialog*>(w)) {
                dialog->finish(std::nullopt);
                return;
            }
        }
    });
    return button;
}

// The box takes ownership of the child through its layout but has no parent itself, so the caller
// has to place it in a layout or another owning widget.
QWidget* withMargins(QWidget* child, int left, int top, int right, int bottom) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(left, top, right, bottom);
    layout->addWidget(child);
    return box;
}

}  // namespace

// Content and actions become children of the dialog through the layouts, so each dialog needs
// widgets of its own. The content takes the spare height by its stretch of 1, while header and
// actions keep theirs. Its bottom margin is 0 because the action rows bring 50 of their own above
// the buttons.
ClosedStoreProcessDialog::ClosedStoreProcessDialog(QWidget* context, const QString& title, QWidget* content,
                                                   QWidget* actions)
    : ModalDialog(context) {
    setObjectName(QStringLiteral("ClosedStoreProcessDialog"));
    setBarrierDismissible(true);
    QVBoxLayout* layout = panelLayout();
    layout->addWidget(new DialogHeaderWidget(title, true));
    auto* body = new QWidget;
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(50, 50, 50, 0);
    bodyLayout->addWidget(content);
    layout->addWidget(body, 1);
    layout->addWidget(actions);
    panel()->setCornerRadius(24);
    const QSize host = hostSize();
    // The multiplication comes first because 4 / 5 alone is 0 in integers: a host of 1280 by 800
    // gives a panel of 1024 by 640. The size is fixed from the host as it is now.
    panel()->setFixedSize(host.width() * 4 / 5, host.height() * 4 / 5);
}

// Creates a new row on each call, since the dialog that receives it takes it over. The row only
// works inside a ModalDialog, which its buttons search for.
QWidget* twoButtonActions() {
    const S& s = S::current();
    auto* row = new DialogButtonRow(closingButton(s.closed_store_process_back(), "back"),
                                    closingButton(s.closed_store_process_print(), "print"), 46);
    row->setContentsMargins(50, 50, 50, 50);
    return row;
}

QWidget* singleButtonAction() {
    auto* row = new QWidget;
    // The stretches on both sides share the free width equally and so keep the single button in
    // the middle.
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(50, 50, 50, 50);
    layout->addStretch();
    layout->addWidget(closingButton(S::current().closed_store_process_back(), "back"));
    layout->addStretch();
    return row;
}

// Label and value get the same stretch and so half the width each. The value is set once; showing
// another needs a new widget.
RevenueWidget::RevenueWidget(const QString& value, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("RevenueWidget"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* label = new QLabel(text(S::current().closed_store_process_revenue()));
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(
        QStringLiteral("QLabel { background: %1; border: 1px solid %1; color: white; }").arg(kAccent.name()));
    auto* shown = new QLabel(value);
    shown->setObjectName(QStringLiteral("revenueValue"));
    shown->setAlignment(Qt::AlignCenter);
    shown->setStyleSheet(QStringLiteral("QLabel { background: white; border: 1px solid %1; }").arg(kAccent.name()));
    layout->addWidget(label, 1);
    layout->addWidget(shown, 1);
}

EventList::EventList(const StoreDayScope& scope, QWidget* parent) : QWidget(parent), tabs_(new QTabWidget) {
    setObjectName(QStringLiteral("EventList"));
    const S& s = S::current();
    tabs_->addTab(withMargins(new EventTable(scope), 100, 50, 100, 50), text(s.closed_store_process_tomorrow_event()));
    tabs_->addTab(withMargins(new EventTable(scope), 100, 50, 100, 50), text(s.closed_store_process_all_promotions()));
    // The bar is held at 300 wide and expanding makes the tabs fill that width instead of
    // shrinking to their labels.
    tabs_->tabBar()->setFixedWidth(300);
    tabs_->tabBar()->setExpanding(true);
    tabs_->setCurrentIndex(0);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tabs_);
}

// The revenue box keeps its 300 by 50 at the right edge, and the table below takes the remaining
// height through its stretch.
UnpaidBillList::UnpaidBillList(const StoreDayScope& scope, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("UnpaidBillList"));
    auto* revenue = new RevenueWidget(QString::number(kShownRevenue));
    revenue->setFixedSize(300, 50);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(revenue, 0, Qt::AlignRight);
    layout->addWidget(withMargins(new UnpaidBillTable(scope), 100, 50, 100, 50), 1);
}

// The handlers run long after the constructor, when the caller's `scope` may be gone, so they read
// the copy made here. The cubits are created in the initializer list because the charts built
// further down take them by reference.
ClosedStoreProcessPage::ClosedStoreProcessPage(const StoreDayScope& scope, QWidget* parent)
    : QWidget(parent),
      scope_(std::make_shared<const StoreDayScope>(scope)),
      dailyCubit_(std::make_unique<DailyRevenueCubit>(scope.closedStoreProcess, scope.callsFor(this))),
      weekCubit_(std::make_unique<WeekRevenueCubit>()) {
    setObjectName(QStringLiteral("ClosedStoreProcessPage"));
    setAutoFillBackground(true);
    const S& s = S::current();

    struct Option {
        std::string label;
        std::function<void()> open;
    };
    // Handlers build their widgets on the click and not here, because each dialog takes over what
    // it is given and a second opening needs new ones. The dialog titles are also looked up on the
    // click, while the button labels are fixed now.
    const std::vector<Option> options = {
        {s.closed_store_process_overview(), {}},
        {s.closed_store_process_unpaid_revenue(),
         [this] {
             openDialog(text(S::current().closed_store_process_unpaid_revenue()), new UnpaidBillList(*scope_),
                        twoButtonActions());
         }},
        {s.closed_store_process_changed_price_members_list(),
         [this] {
             openDialog(text(S::current().closed_store_process_changed_price_members_list()),
                        new ChangedPriceSetByMembersTable(*scope_), twoButtonActions());
         }},
        {s.closed_store_process_contract_price_members_list(),
         [this] {
             openDialog(text(S::current().closed_store_process_contract_price_members_list()),
                        new ContractPriceSetByMembersTable(*scope_), twoButtonActions());
         }},
        {s.closed_store_process_tomorrow_event(),
         [this] {
             openDialog(text(S::current().closed_store_process_tomorrow_event()), new EventList(*scope_),
                        singleButtonAction());
         }},
    };
    auto* optionRow = new QHBoxLayout;
    optionRow->setSpacing(50);
    for (const Option& option : options) {
        CustomButtonParams params;
        params.label = text(option.label);
        // This copies the function, as `options` and its entries end with the constructor.
        params.onPressed = option.open;
        auto* button = new CustomButton(params);
        options_ << button;
        optionRow->addWidget(button);
    }
    optionRow->addStretch();

    week_ = new WeekRevenueChart(*weekCubit_);
    daily_ = new DailyRevenueChart(*dailyCubit_);
    auto* charts = new QHBoxLayout;
    charts->setSpacing(30);
    charts->addWidget(week_, 6);
    charts->addWidget(daily_, 4);

    table_ = new ClosedStoreProcessTable(scope);

    CustomButtonParams exit;
    exit.label = text(s.closed_store_process_exit());
    exit_ = new CustomButton(exit);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(10, 10, 10, 10);
    body->setSpacing(0);
    body->addLayout(optionRow);
    body->addSpacing(20);
    // The stretch factors split the height left after the fixed parts: with 1000 to share, the
    // charts get about 600 and the table 400, as far as their minimum sizes allow. The charts
    // divide their width 6 to 4 in the same way.
    body->addLayout(charts, 6);
    body->addSpacing(20);
    body->addWidget(table_, 4);
    body->addSpacing(10);
    // The alignment keeps the button at its own width; without it the layout would stretch the
    // button across the page.
    body->addWidget(exit_, 0, Qt::AlignLeft);

    AppBarContent::Params bar;
    bar.title = text(s.closed_store_process_title());
    bar.sources = scope.appBar;
    auto* layout = new QVBoxLayout(this);
    // The outer layout has no margins, so the app bar reaches the edges of the page, and the
    // body's own layout keeps 10 around the content.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new TovixAppBar(new AppBarContent(bar)));
    layout->addLayout(body, 1);
}

ClosedStoreProcessPage::~ClosedStoreProcessPage() = default;

// Content and actions have to be new widgets, since the dialog owns them from here on. The page
// itself serves as the dialog's context.
void ClosedStoreProcessPage::openDialog(const QString& title, QWidget* content, QWidget* actions) {
    auto* dialog = new ClosedStoreProcessDialog(this, title, content, actions);
    dialog->openWith();
}

}  // namespace pos
