/*
 * Runs the closing of the store's day on one page: a summary of the day's figures, a count of the
 * money with a keypad, and a button that stores the closing. Keys and the button call the cubit,
 * and each new state comes back through render, which refreshes the tables, the loading layer and
 * the notices. A stored closing is announced and the user logged out. Apart from that, a timer
 * keeps the clock right, and fit picks row heights that suit the window whenever the scroll area's
 * viewport changes height.
 */
#include "presentation/pages/close/closing_process_page.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include "design_system_widgets/app_assets.h"
#include "design_system_widgets/app_bar/app_bar_content.h"
#include "design_system_widgets/app_bar/default_trailing.h"
#include "design_system_widgets/buttons/custom_button.h"
#include "design_system_widgets/dialogs/base_dialog.h"
#include "design_system_widgets/dialogs/confirm_dialog.h"
#include "design_system_widgets/numeric_keyboard/numeric_key_board.h"
#include "design_system_widgets/progress_spinner.h"
#include "design_system_widgets/text_fields/text_editing_controller.h"
#include "design_system_widgets/widget_support.h"
#include "generated/s.h"
#include "presentation/pages/close/closing_summary_tables.h"
#include "presentation/pages/close/money_table.h"
#include "presentation/pages/store_operation/store_day_scope.h"
#include "utils/qt_text.h"
#include "utils/theme/app_colors.h"
#include "utils/theme/app_theme.h"
#include "utils/theme/text_style.h"
#include "utils/theme/theme_colors.h"

namespace pos {
namespace {

constexpr qreal kDialogPadding = 100;
// The rows' and the keypad's heights where the window has room, and the least
// they shrink to on a small one.
constexpr int kRowHeight = 40;
// Going from 40 to 26 one pixel at a time, each search in fit makes at most 15 tries.
constexpr int kLeastRowHeight = 26;
constexpr int kKeypadHeight = 390;
constexpr int kLeastKeypadHeight = 180;

// The label starts empty; tick fills the one for the clock and render the one for the user's name.
QLabel* blackLabel(int size) {
    auto* label = new QLabel;
    label->setFont(TextStyles::textStyles(AppTheme::current()).bodyMedium.withSize(size).font());
    label->setStyleSheet(QStringLiteral("color: black;"));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

}  // namespace

ClosingProcessPage::ClosingProcessPage(const StoreDayScope& scope, QWidget* parent)
    : QWidget(parent),
      auth_(scope.auth),
      clock_(scope.clock),
      cubit_(std::make_unique<ClosingProcessCubit>(scope.closingServices, scope.callsFor(this))),
      keypadText_(std::make_unique<TextEditingController>(QStringLiteral("0"))) {
    setObjectName(QStringLiteral("ClosingProcessPage"));
    setAutoFillBackground(true);
    const S& s = S::current();

    // The bar: the title, and the clock above the user's name at its right end.
    clockLabel_ = blackLabel(16);
    user_ = blackLabel(16);
    auto* trailing = new QWidget;
    auto* trailingLayout = new QVBoxLayout(trailing);
    trailingLayout->setContentsMargins(0, 0, 0, 0);
    trailingLayout->setSpacing(0);
    trailingLayout->addWidget(clockLabel_, 0, Qt::AlignRight);
    trailingLayout->addWidget(user_, 0, Qt::AlignRight);
    auto* title = new QLabel(text(s.closed_store_process_title()));
    title->setFont(FontWeights::bold(TextStyles::textStyles(AppTheme::current()).titleLarge).font());
    title->setStyleSheet(QStringLiteral("color: black;"));
    AppBarContent::Params barParams;
    barParams.title = text(s.closed_store_process_title());
    barParams.actions = {title};
    barParams.trailing = trailing;
    auto* bar = new TovixAppBar(new AppBarContent(barParams), AppColors::color(AppColors::lightGrey));

    // The body: the summary on two thirds, the count and keypad on one.
    revenue_ = new RevenueTable;
    payments_ = new PaymentMethodTable;
    deposits_ = new InputOuputMoneyTable;
    general_ = new GeneralInformationTable;
    moneyTable_ = new MoneyTable(*cubit_);
    NumericKeyBoard::Params keys;
    keys.controller = keypadText_.get();
    keys.isMoneyInput = false;
    // Keys change the cubit's state rather than a text field, so what was typed appears only when
    // render passes the new state to the money table.
    keys.onKey = [this](const QString& key) { cubit_->onPressedNumberKeyboard(key.toStdString()); };
    keys.onOk = [this] { cubit_->moveToNextTextField(); };
    keys.onDelete = [this] { cubit_->deleteLastCharacter(); };
    // The index is read when the key is pressed, not when the page is built, so the entry current
    // at that moment is cleared.
    keys.onClear = [this] { cubit_->deleteItem(cubit_->state().index); };
    keypad_ = new NumericKeyBoard(std::move(keys));
    // These two bounds are the range the keypad may take. fit raises the minimum for a while to
    // measure with a full-size keypad and then puts this value back.
    keypad_->setMinimumHeight(kLeastKeypadHeight);
    keypad_->setMaximumHeight(kKeypadHeight);
    keypad_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);

    auto* left = new QWidget;
    auto* leftLayout = new QGridLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(16);
    auto* sideColumn = new QVBoxLayout;
    sideColumn->setSpacing(16);
    sideColumn->addWidget(payments_);
    sideColumn->addWidget(deposits_);
    leftLayout->addWidget(revenue_, 0, 0, Qt::AlignTop);
    leftLayout->addLayout(sideColumn, 0, 1);
    leftLayout->addWidget(general_, 1, 0, 1, 2);
    // The empty third grid row takes the spare height, so the tables stay together at the top
    // instead of being spread out.
    leftLayout->setRowStretch(2, 1);
    auto* right = new QWidget;
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(16);
    rightLayout->addWidget(moneyTable_);
    rightLayout->addWidget(keypad_, 1);

    content_ = new QWidget;
    auto* content = content_;
    auto* contentLayout = new QHBoxLayout(content);
    contentLayout->setContentsMargins(16, 16, 16, 16);
    contentLayout->setSpacing(16);
    contentLayout->addWidget(left, 2);
    contentLayout->addWidget(right, 1);
    auto* scroll = scrollingContent(content);
    viewport_ = scroll->viewport();
    // The viewport is watched rather than the page, because its height is what remains for the
    // content once the bar and the button have taken theirs.
    viewport_->installEventFilter(this);

    CustomButtonParams confirmParams;
    confirmParams.label = text(s.button_title_confirmation());
    confirmParams.iconAsset = QString::fromLatin1(AppAssets::icConfigStore);
    confirmParams.onPressed = [this] { confirm(); };
    confirmation_ = new CustomButton(std::move(confirmParams));

    body_ = new QWidget;
    auto* bodyLayout = new QVBoxLayout(body_);
    bodyLayout->setContentsMargins(0, 0, 0, 16);
    bodyLayout->addWidget(scroll, 1);
    bodyLayout->addWidget(confirmation_, 0, Qt::AlignCenter);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(body_, 1);

    // Over the body, the confirmation included: it takes every tap.
    loading_ = new QWidget(this);
    loading_->setObjectName(QStringLiteral("closingLoadingLayer"));
    loading_->setAttribute(Qt::WA_StyledBackground);
    loading_->setStyleSheet(QStringLiteral("QWidget#closingLoadingLayer { background: rgba(255, 255, 255, 128); }"));
    auto* spinnerLayout = new QVBoxLayout(loading_);
    spinnerLayout->addWidget(new ProgressSpinner, 0, Qt::AlignCenter);
    // The layer belongs to no layout, so resizeEvent and render have to place it by hand. It stays
    // hidden until a state is busy.
    loading_->hide();

    // From here the order matters. render uses the tables, the labels and the loading layer, so
    // all of them must exist before a state can arrive, and the listener is in place before
    // purchaseReport is called, so no state of that call is missed.
    subscription_ = cubit_->listen([this](const ClosingProcessState& state) { render(state); });
    connect(&ticker_, &QTimer::timeout, this, [this] { tick(); });
    // Checking once a second keeps the shown minute at most about a second behind the clock.
    ticker_.start(1000);
    // The timer first fires after a full second, so the clock would be blank until then without
    // this call.
    tick();
    render(cubit_->state());
    cubit_->purchaseReport();
}

ClosingProcessPage::~ClosingProcessPage() = default;

QString ClosingProcessPage::clockText() const { return clockLabel_->text(); }
QString ClosingProcessPage::userText() const { return user_->text(); }

void ClosingProcessPage::tick() {
    // The text changes at the turn of each minute; no seconds are shown.
    const QString shown = DefaultTrailing::clockText(clock_->now());
    if (shown != clockLabel_->text()) clockLabel_->setText(shown);
}

// Keeps the layer exactly over the body when the window changes size while the page is busy.
void ClosingProcessPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    loading_->setGeometry(body_->geometry());
}

// The event is only observed: it is passed on, so the viewport still handles its own resize.
bool ClosingProcessPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == viewport_ && event->type() == QEvent::Resize) fit(viewport_->height());
    return QWidget::eventFilter(watched, event);
}

// Finds row heights by trial: it sets a height, measures the whole content and goes one pixel down
// until the content fits. The first search settles the money table, the second the summary. If no
// try fits, the rows are left at the least height and the page scrolls.
void ClosingProcessPage::fit(int height) {
    // A change of width alone needs no new search. Setting row heights can also resize the
    // viewport again, and the same height then ends here instead of starting over; for that reason
    // the height is recorded before any row is touched.
    if (height == fittedHeight_) return;
    fittedHeight_ = height;
    const auto summaryRows = [this](int row) {
        revenue_->setRowHeight(row);
        payments_->setRowHeight(row);
        deposits_->setRowHeight(row);
        general_->setRowHeight(row);
    };
    const auto fits = [this, height] {
        // The layouts keep the sizes they measured until the next pass of the
        // event loop: asked now, they measure the rows just set.
        for (QWidget* part : content_->findChildren<QWidget*>()) part->updateGeometry();
        for (QLayout* layout : content_->findChildren<QLayout*>()) layout->invalidate();
        content_->layout()->invalidate();
        // The two sides stand next to each other, so this least height is that of the taller one
        // plus the margins. A side that is already short enough does not affect the answer.
        return content_->minimumSizeHint().height() <= height;
    };
    // The tallest rows that leave the whole page in the window: the count's
    // rows give way before the keypad under them, which then takes what they
    // leave; the summary's rows take the height of the count's side. The
    // scroll bar stays only for a window smaller than the least rows need.
    summaryRows(kLeastRowHeight);
    // Holding the keypad at its full 390 makes the money table's rows do the shrinking. Without
    // this, the layout would count on a keypad of 180 and accept taller rows.
    keypad_->setMinimumHeight(kKeypadHeight);
    for (int row = kRowHeight; row >= kLeastRowHeight; --row) {
        // The money table's rows are 4 taller than the step, so they run from 44 down to 30. If 37
        // is still too tall and 36 fits, the loop stops at row = 32.
        moneyTable_->setRowHeight(row + 4);
        if (fits()) break;
    }
    // From here the keypad may shrink again, which it needs to do when even the least rows left no
    // room for its full height. The second search also measures with this smaller keypad, so the
    // summary can use the height of the window.
    keypad_->setMinimumHeight(kLeastKeypadHeight);
    for (int row = kRowHeight; row >= kLeastRowHeight; --row) {
        summaryRows(row);
        if (fits()) break;
    }
}

// Runs for the first state and for every later one. The tables are simply given the whole state
// each time, while the notice and the end of a closing are found by comparing with what the page
// remembers from the last call.
void ClosingProcessPage::render(const ClosingProcessState& state) {
    user_->setText(text(state.nameUser.value_or("")));
    revenue_->render(state);
    payments_->render(state);
    deposits_->render(state);
    general_->render(state);
    moneyTable_->render(state);
    // Both the report's read and the storing of a closing block the page in the same way.
    const bool busy = state.isLoading || state.isSubmitLoading;
    if (busy != loading_->isVisible()) {
        loading_->setGeometry(body_->geometry());
        loading_->setVisible(busy);
        if (busy) {
            loading_->raise();
            loading_->setFocusPolicy(Qt::StrongFocus);
            loading_->setFocus();  // keys typed meanwhile reach no row
        }
    }
    // One notice per failure, of the report's read or of a closing.
    if (state.outcome.serial != shownOutcome_) {
        // The serial is recorded even for an outcome that did not fail, and before the notice
        // opens. If it goes from 3 to 4 with a failure, that failure is told once, and later
        // states still carrying 4 are passed over.
        shownOutcome_ = state.outcome.serial;
        if (state.outcome.failed()) notify(state.outcome.failure);
    }
    // One answer per closing that ended.
    const bool submitted = submitting_ && !state.isSubmitLoading;
    submitting_ = state.isSubmitLoading;
    if (submitted) closingEnded(state);
}

void ClosingProcessPage::confirm() {
    // A visible layer means a read or a closing is still running, so a press that gets here
    // anyway, such as one from the keyboard, must not start another closing.
    if (loading_->isVisible()) return;
    const auto question = cubit_->state().confirmationMessage();
    // No message means that there is nothing to ask, and the closing is stored straight away.
    if (!question) {
        submit();
        return;
    }
    // "Continue" closes the question, then stores; "Return" only closes it.
    auto asked = std::make_shared<QPointer<ConfirmDialog>>();
    auto* dialog = new ConfirmDialog(this, {text(*question),
                                            [this, asked] {
                                                // The question is closed before storing starts, so
                                                // it is not left open over the loading layer or the
                                                // notice that follows.
                                                if (*asked) (*asked)->finish(1);
                                                submit();
                                            },
                                            std::nullopt, std::nullopt});
    *asked = dialog;
    dialog->openWith();
}

// Nothing is returned here; the end of the closing shows up in render, when isSubmitLoading falls
// back to false.
void ClosingProcessPage::submit() { cubit_->submitStoreClosingProcess(); }

void ClosingProcessPage::closingEnded(const ClosingProcessState& state) {
    // A closing that was not stored was told with its failure.
    if (!state.closed) return;
    notify(S::current().success_process());
    // The notice is opened before the logout. auth_ may be null, and then the notice is all that
    // happens.
    if (auth_) auth_->logout();
}

// Used for failures and for success alike. No callback is passed, so nothing on the page depends
// on when the notice is closed.
void ClosingProcessPage::notify(const std::string& message) {
    auto* dialog = new BaseDialog(this, text(message), kDialogPadding);
    dialog->openWith();
}

}  // namespace pos
