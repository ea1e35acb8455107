/*
 * Draws the price list that one cubit publishes and drives that cubit from the sale that another
 * publishes. A change of the sale's member starts a first read or clears the list; each price
 * state comes back through render, which rebuilds the lines and picks the page of the stack to
 * show. Scrolling to either end asks the cubit for more, held back by the loading flag that render
 * stores. Both subscriptions call into this view, so they start after the widgets are built and
 * end first in the destructor.
 */
#include "presentation/pages/check_out/negotiation/contract_unit_price_view.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "application/sale/check_out_cubit.h"
#include "design_system_widgets/elided_text.h"
#include "design_system_widgets/progress_spinner.h"
#include "design_system_widgets/widget_support.h"
#include "domain/utils/currency.h"
#include "generated/s.h"
#include "utils/theme/app_theme.h"
#include "utils/theme/theme_colors.h"

namespace pos {
namespace {

// The content grows by this much per line whatever the text, so fifteen more lines add 600 pixels.
constexpr int kLineHeight = 40;

// The host has no parent: the layout or stack it is added to takes it over, together with the
// child.
QWidget* centred(QWidget* child) {
    auto* host = new QWidget;
    auto* layout = new QHBoxLayout(host);
    layout->addStretch();
    layout->addWidget(child);
    layout->addStretch();
    return host;
}

}  // namespace

// Both cubits are kept by reference and must outlive the view.
ContractUnitPriceView::ContractUnitPriceView(ContractUnitPriceCubit& prices, CheckOutCubit& checkOut, QWidget* parent)
    : QWidget(parent), prices_(prices), checkOut_(checkOut) {
    setObjectName(QStringLiteral("ContractUnitPriceView"));
    const TextStyles styles = TextStyles::textStyles(AppTheme::current());
    header_ = new QLabel(QString::fromStdString(S::current().saleRegister_unit_price_on_contract()));
    header_->setAlignment(Qt::AlignCenter);
    header_->setAutoFillBackground(true);
    header_->setStyleSheet(QStringLiteral("background: #4FAAAF; color: white;"));
    header_->setFont(styles.bodyMedium.font());

    message_ = new QLabel;
    message_->setAlignment(Qt::AlignCenter);
    message_->setWordWrap(true);
    message_->setFont(styles.bodyMedium.font());

    lines_ = new QWidget;
    linesLayout_ = new QVBoxLayout(lines_);
    linesLayout_->setContentsMargins(0, 0, 0, 0);
    linesLayout_->setSpacing(0);
    moreSpinner_ = centred(new ProgressSpinner);
    moreSpinner_->setFixedHeight(50);
    moreSpinner_->hide();
    // The spinner and the stretch stay the last two items of this layout; render and lineCount
    // subtract them by number.
    linesLayout_->addWidget(moreSpinner_);
    linesLayout_->addStretch();
    scroll_ = scrollingContent(lines_);
    // This also fires when a shorter list forces the bar back, not just when the user scrolls.
    connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) { scrolled(value); });

    stack_ = new QStackedWidget;
    // The order matters: render picks page 0 for a message, 1 for the spinner and 2 for the list.
    stack_->addWidget(message_);
    stack_->addWidget(centred(new ProgressSpinner));
    stack_->addWidget(scroll_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header_);
    layout->addWidget(stack_, 1);

    listening_ = prices_.listen([this](const ContractUnitPriceState& state) { render(state); });
    sale_ = checkOut_.listen([this](const CheckOutState&) { followSale(); });
    // Called by hand to show what was already published; followSale comes last, as the read it may
    // start reports through the subscription above.
    render(prices_.state());
    followSale();
}

ContractUnitPriceView::~ContractUnitPriceView() {
    listening_.cancel();
    sale_.cancel();
}

// No value means no member; a member without a code gives an empty string instead.
std::optional<std::string> ContractUnitPriceView::memberCode() const {
    if (!member_) return std::nullopt;
    return member_->codeRM.value_or("");
}

void ContractUnitPriceView::followSale() {
    const CheckOutState& sale = checkOut_.state();
    // Pointers are compared, so a new object for the same member also starts a new read.
    if (sale.customer != member_) {
        member_ = sale.customer;
        if (member_) {
            prices_.getContractUnitPrice(memberCode(), false, true);
        } else {
            prices_.clearData();
        }
    }
    // Each price negotiated on the page joins the list once.
    if (sale.newNegotiation) {
        // Copied before the clearing, so the price does not depend on what that call does to the
        // state `sale` refers to.
        const ContractProductDto negotiated = *sale.newNegotiation;
        checkOut_.clearNegotiation();
        prices_.updateListData(negotiated);
    }
}

void ContractUnitPriceView::scrolled(int value) {
    if (loading_ || !member_) return;
    const QScrollBar* bar = scroll_->verticalScrollBar();
    // A list that fits has a maximum of 0, where top and end coincide, so it asks for nothing.
    // With a range of 0 to 300, 300 asks for more, 0 reads again and 150 does nothing.
    if (bar->maximum() > 0 && value >= bar->maximum()) {
        prices_.getContractUnitPrice(memberCode(), true, false);
    } else if (value == bar->minimum() && bar->maximum() > 0) {
        prices_.getContractUnitPrice(memberCode(), false, true);
    }
}

void ContractUnitPriceView::render(const ContractUnitPriceState& state) {
    // Stored before the lines change, since rebuilding them can move the bar and call scrolled.
    loading_ = state.isLoading;
    const S& s = S::current();
    // The lines: rebuilt from the state's list.
    while (linesLayout_->count() > 2) {
        // takeAt only detaches the item; the widget is still a child of lines_ and has to be
        // deleted too.
        QLayoutItem* item = linesLayout_->takeAt(0);
        delete item->widget();
        delete item;
    }
    const TextStyles styles = TextStyles::textStyles(AppTheme::current());
    int index = 0;
    for (const ContractProductDto& price : state.contractUnitPrice) {
        auto* line = new QWidget;
        line->setObjectName(QStringLiteral("ContractUnitPriceItem"));
        line->setAttribute(Qt::WA_StyledBackground);
        line->setStyleSheet(QStringLiteral("#ContractUnitPriceItem { border-bottom: 1px solid #C4C4C4; }"));
        line->setFixedHeight(kLineHeight);
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(10, 8, 8, 8);
        row->setSpacing(8);
        auto* name = new ElidedText(QString::fromStdString(price.nameFullSize14RM), styles.bodyMedium.withSize(13), 1,
                                    Qt::AlignLeft | Qt::AlignVCenter);
        name->setObjectName(QStringLiteral("name"));
        auto* amount = new QLabel(QString::fromStdString(FormatMoneyInt::formatMoney(price.newPriceRM)));
        amount->setObjectName(QStringLiteral("price"));
        amount->setFont(styles.bodyMedium.withSize(13).font());
        amount->setAlignment(Qt::AlignCenter);
        row->addWidget(name, 1);
        row->addWidget(amount);
        linesLayout_->insertWidget(index++, line);
    }
    // The small spinner is for further lines; a first read takes the whole stack page instead.
    moreSpinner_->setVisible(state.isLoadMore && state.isLoading);

    // A failure wins even when there are lines. With fifteen lines and more being loaded, the
    // first two tests fail and the list stays up.
    if (state.outcome.failed()) {
        display_ = Display::error;
        message_->setText(QString::fromStdString(state.outcome.failure));
    } else if (state.isLoading && !state.isLoadMore) {
        display_ = Display::loading;
    } else if (!state.contractUnitPrice.empty()) {
        display_ = Display::list;
    } else {
        display_ = Display::empty;
        message_->setText(QString::fromStdString(s.inf_com_007()));
    }
    stack_->setCurrentIndex(display_ == Display::loading ? 1 : display_ == Display::list ? 2 : 0);
}

int ContractUnitPriceView::lineCount() const { return std::max(0, linesLayout_->count() - 2); }

// An index past the last line gives empty text. The label is found by the object name render gave
// it.
QString ContractUnitPriceView::nameAt(int index) const {
    auto* line = index < lineCount() ? linesLayout_->itemAt(index)->widget() : nullptr;
    auto* name = line ? line->findChild<ElidedText*>(QStringLiteral("name")) : nullptr;
    return name ? name->text() : QString();
}

QString ContractUnitPriceView::priceAt(int index) const {
    auto* line = index < lineCount() ? linesLayout_->itemAt(index)->widget() : nullptr;
    auto* price = line ? line->findChild<QLabel*>(QStringLiteral("price")) : nullptr;
    return price ? price->text() : QString();
}

// Keeps the last message set, even while the list or the spinner is on display.
QString ContractUnitPriceView::messageText() const { return message_->text(); }

void ContractUnitPriceView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Whole-number division, at least 24: a height of 550 gives 49, while 200 gives 17 and so
    // becomes 24.
    header_->setFixedHeight(std::max(24, event->size().height() / 11 - 1));
}

}  // namespace pos
