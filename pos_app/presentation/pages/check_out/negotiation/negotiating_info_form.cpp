/*
 * Takes one member through a price negotiation, from choosing the product to storing the price. A
 * search or a scanned code goes to the cubits, and each state of the price cubit passes through
 * render, which redraws the price area, the action button and the loading dialog. The action
 * button first reveals the keypad; pressed again it checks the typed price, asks for confirmation
 * if the check wants it, and saves. The end of a save goes from render to afterSave, which ends
 * the form with a result or reports the failure. Codes scanned during a save are held until then.
 */
#include "presentation/pages/check_out/negotiation/negotiating_info_form.h"

#include <algorithm>
#include <utility>

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "design_system_widgets/app_assets.h"
#include "design_system_widgets/buttons/custom_button.h"
#include "design_system_widgets/dialogs/app_dialog_loading.h"
#include "design_system_widgets/dialogs/base_dialog.h"
#include "design_system_widgets/dialogs/confirm_dialog.h"
#include "design_system_widgets/dialogs/dialog_button_row.h"
#include "design_system_widgets/numeric_keyboard/numeric_key_board.h"
#include "design_system_widgets/progress_spinner.h"
#include "design_system_widgets/scan_area/scan_area_widget.h"
#include "design_system_widgets/styled_label.h"
#include "design_system_widgets/text_fields/text_editing_controller.h"
#include "design_system_widgets/title_widgets.h"
#include "design_system_widgets/widget_support.h"
#include "domain/utils/currency.h"
#include "generated/s.h"
#include "platform/debug_log.h"
#include "presentation/pages/check_out/check_out_scope.h"
#include "presentation/pages/check_out/negotiation/member_info_card.h"
#include "presentation/pages/check_out/negotiation/price_table.h"
#include "presentation/pages/check_out/negotiation/search_product_negotiation.h"
#include "utils/qt_text.h"
#include "utils/theme/app_colors.h"
#include "utils/theme/app_theme.h"
#include "utils/theme/theme_colors.h"

namespace pos {
namespace {

// Pixels kept free under a widget that is scrolled into view. The column's bottom margin uses the
// same number, so even its last widget can have that room.
constexpr int kBelowInView = 8;

// `name` serves as both the object name and the style selector, so it has to be valid as a style
// sheet id. The returned box has no parent yet and owns `content` through its layout.
QWidget* card(QWidget* content, const QString& name) {
    auto* box = new QWidget;
    box->setObjectName(name);
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral("#%1 { background: #F7F7F9; border-radius: 4px; }").arg(name));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(23, 12, 23, 12);
    layout->setSpacing(7);
    layout->addWidget(content);
    return box;
}

QWidget* centredText(const QString& value) {
    auto* label = new StyledLabel(value, TextStyles::textStyles(AppTheme::current()).bodyLarge);
    // priceAreaText finds the label by this name.
    label->setObjectName(QStringLiteral("priceAreaText"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

}  // namespace

NegotiatingInfoForm::NegotiatingInfoForm(QWidget* context, CustomerDto member,
                                         std::shared_ptr<const ProductDto> product, const CheckOutScope& scope)
    : ModalDialog(context),
      member_(std::move(member)),
      context_(context),
      price_(new TextEditingController(QString(), this)),
      cubit_(std::make_unique<ListPriceCubit>(scope.negotiation.prices, scope.callsFor(this))),
      productSearch_(std::make_unique<PagedSearchCubit<ProductDto>>(
          [products = scope.negotiation.products](const std::string& term, int page) {
              return products->searchNegotiable(term, page);
          },
          scope.callsFor(this))) {
    setObjectName(QStringLiteral("NegotiatingInfoForm"));
    setBarrierDismissible(false);
    panel()->setCornerRadius(0);
    panel()->setOutline(Qt::white);
    // Set before the subscription and the first render, so the price area and the button start
    // from this product.
    cubit_->setSelectedProrduct(std::move(product));

    const S& s = S::current();
    const TextStyles styles = TextStyles::textStyles(AppTheme::current());
    const QSizeF reference = DynamicSize::dynamicSize(hostSize().height()).checkOutDialog;
    // The size grows from the reference but stays 40 below the host's: a reference width of 800
    // gives 1120, which a host 1000 wide cuts to 960.
    const int width = std::min(qRound(reference.width() * 1.4), hostSize().width() - 40);
    const int height = std::min(qRound(reference.height() * 1.2), hostSize().height() - 40);

    // The product card: its title and the product field.
    auto* productColumn = new QWidget;
    auto* productLayout = new QVBoxLayout(productColumn);
    productLayout->setContentsMargins(0, 0, 0, 0);
    productLayout->setSpacing(7);
    productLayout->addWidget(
        new StyledLabel(text(s.priceNegotiation_product_title()), styles.titleMedium.withWeight(700)));
    search_ = new SearchProductNegotiation(*cubit_, *productSearch_);
    productLayout->addWidget(search_);

    auto* areaHost = new QWidget;
    priceArea_ = new QVBoxLayout(areaHost);
    priceArea_->setContentsMargins(0, 10, 0, 0);
    priceArea_->setSpacing(12);
    // Fills priceBox_ and messageLabel_, which render and showMessage use, so it has to run before
    // either of them is called from here. The box stays for the form's whole life; renderPriceArea
    // puts the changing content above it.
    priceField();
    priceArea_->addWidget(priceBox_);
    priceBox_->hide();

    auto* column = new QWidget;
    auto* left = new QVBoxLayout(column);
    // The room below the price that scrolling it into view leaves.
    left->setContentsMargins(0, 0, 0, kBelowInView);
    left->setSpacing(10);
    memberCard_ = new MemberInfoCard(member_);
    left->addWidget(memberCard_);
    left->addSpacing(10);
    left->addWidget(card(productColumn, QStringLiteral("ProductInfoCard")));
    left->addSpacing(8);
    left->addWidget(areaHost);
    left->addStretch(1);
    column_ = scrollingContent(column);

    NumericKeyBoard::Params keys;
    // The keypad writes into the same controller that the price field shows and the validation
    // listens to, so a key reaches both through textChanged.
    keys.controller = price_;
    keys.isMoneyInput = true;
    keys.maxLength = 8;
    keypad_ = new NumericKeyBoard(std::move(keys));
    keypad_->hide();

    auto* body = new QWidget;
    auto* halves = new QHBoxLayout(body);
    halves->setContentsMargins(0, 20, 0, 20);
    halves->setSpacing(22);
    halves->addWidget(column_, 1);
    // A layout gives a hidden widget no room, so the column has the full width until the keypad is
    // shown and half of it afterwards.
    halves->addWidget(keypad_, 1);

    CustomButtonParams close;
    close.label = text(s.priceNegotiation_product_close());
    close.backgroundColor = ThemeColors::colors(AppTheme::current()).button;
    close.foregroundColor = Qt::black;
    // result_ stays empty on this way out, which tells the opener that nothing was stored.
    close.onPressed = [this] { finish(std::nullopt); };
    close_ = new CustomButton(std::move(close));
    close_->setObjectName(QStringLiteral("negotiationClose"));
    CustomButtonParams action;
    action.label = text(s.priceNegotiation_product_contract_price());
    action.iconAsset = QString::fromLatin1(AppAssets::icConfigStore);
    action.iconAlignment = IconAlignment::end;
    // It has no handler yet: render sets one along with the label and the enabled state, because
    // they depend on the step and the product.
    action_ = new CustomButton(std::move(action));
    action_->setObjectName(QStringLiteral("negotiationAction"));
    auto* buttons = new DialogButtonRow(close_, action_, 70);
    buttons->setObjectName(QStringLiteral("OptionGroup"));

    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(80, 20, 80, 20);
    layout->setSpacing(0);
    layout->addWidget(TitleWidgets::titleBand(text(s.priceNegotiation_title())));
    layout->addWidget(body, 1);
    layout->addWidget(buttons);
    // A code scanned while the form is open searches for its product.
    scanArea_ = new ScanAreaWidget([this](const QString& code) { scanned(code); }, content);
    panelLayout()->setContentsMargins(0, 0, 0, 0);
    panelLayout()->addWidget(scanArea_);
    panel()->setFixedSize(width, height);

    connect(price_, &TextEditingController::textChanged, this, [this](const QString& typed) {
        // Remembers that something was typed, so that renderSeller knows whether there is a price
        // to check again.
        touched_ = true;
        showMessage(text(cubit_->validationMessage(typed.toStdString())));
        keepPriceInView();
    });
    // The first render is called by hand, so the form is complete before a new state arrives.
    listening_ = cubit_->listen([this](const PriceNegotiationState& state) { render(state); });
    render(cubit_->state());
    // Who negotiates: read once the form is up.
    QTimer::singleShot(0, this, [this] { cubit_->loadSeller(); });
}

// The subscription ends before the members it calls into are destroyed. A form that goes away in
// the middle of a save also takes down the loading dialog it put up.
NegotiatingInfoForm::~NegotiatingInfoForm() {
    listening_.cancel();
    if (saving_) AppDialogLoading::hide(this);
}

NegotiatingInfoForm* NegotiatingInfoForm::open(QWidget* context, CustomerDto member,
                                               std::shared_ptr<const ProductDto> product, const CheckOutScope& scope,
                                               Done done) {
    // Logged first, because `member` is moved from when the form is made.
    debugLog()->info("showDialog: {}", member.codeRM.value_or(""));
    auto* form = new NegotiatingInfoForm(context, std::move(member), std::move(product), scope);
    // The end callback may run when the form is already gone; the guarded pointer then reads as
    // null and `done` receives no result.
    QPointer<NegotiatingInfoForm> ending(form);
    form->openWith([ending, done = std::move(done)](ModalDialog::Result) {
        if (!done) return;
        done(ending ? ending->result_ : std::nullopt);
    });
    return form;
}

// Looks first for a named label inside the content, as in the box of a product that is not
// negotiable. findChild does not test the widget itself, so content that is the label, as
// centredText makes it, is checked separately. A table or a spinner gives empty text.
QString NegotiatingInfoForm::priceAreaText() const {
    auto* label = priceContent_ ? priceContent_->findChild<StyledLabel*>(QStringLiteral("priceAreaText")) : nullptr;
    if (!label && priceContent_ && priceContent_->objectName() == QStringLiteral("priceAreaText")) {
        label = static_cast<StyledLabel*>(priceContent_);
    }
    return label ? label->text() : QString();
}

// Runs for each published state and also by hand when the keypad step begins. Nothing here may
// assume that a state differs from the one before in a given field; the flags sellerHeard_ and
// saving_ turn lasting values into single events.
void NegotiatingInfoForm::render(const PriceNegotiationState& state) {
    // Later states still carry the result of the seller read. Without the flag, a failed read
    // would open its dialog again at each render.
    if (state.sellerRead != SellerRead::notRead && !sellerHeard_) {
        sellerHeard_ = true;
        renderSeller(state);
    }
    // The reference prices follow the product; an equal state is not published again.
    if (!state.isLoading && !state.ranksOutcome.failed() && !state.allRanks.empty())
        cubit_->checkDataAfterChangeProduct(member_);
    // Read afresh from the cubit, since the check above may have published a newer state than the
    // one passed in.
    renderPriceArea(cubit_->state());

    const auto& product = cubit_->state().selectedProduct;
    // A missing product and a missing flag both count as not negotiable and leave the button
    // disabled.
    const bool negotiable = product && product->isNegotiableRM.value_or(false);
    // Starts from the current parameters, so the icon and its alignment are kept while the rest is
    // replaced.
    CustomButtonParams action = action_->params();
    action.enabled = negotiable;
    action.foregroundColor = negotiable ? QColor(Qt::white) : QColor(Qt::black);
    action.label =
        text(keypadShown_ ? S::current().continue_btn() : S::current().priceNegotiation_product_contract_price());
    action.onPressed = [this] {
        if (keypadShown_) {
            handlePriceCheck();
        } else {
            toggleRightView();
        }
    };
    action_->setParams(std::move(action));
    // From the keypad step on, the chosen product can no longer be taken out of the field.
    search_->setRemovable(!keypadShown_);

    setBusy(state.isLoadingUpdatePrice);
    // saving_ marks the edges of a save: several states in a row with isLoadingUpdatePrice set
    // show the loading dialog once, and the first state without it hides the dialog and leads to
    // afterSave.
    if (state.isLoadingUpdatePrice && !saving_) {
        saving_ = true;
        // A code scanned over the loading dialog waits for the save's end.
        scanArea_->readKeysOverDialogs(true);
        AppDialogLoading::show(this);
    } else if (!state.isLoadingUpdatePrice && saving_) {
        // Cleared before afterSave, because that may hand held codes back to scanned, which would
        // hold them again while the flag is set.
        saving_ = false;
        AppDialogLoading::hide(this);
        scanArea_->readKeysOverDialogs(false);
        afterSave(state);
    }
}

// Called once, when the seller read has ended in either way.
void NegotiatingInfoForm::renderSeller(const PriceNegotiationState& state) {
    if (state.sellerRead == SellerRead::failed) {
        // The form stays usable; without a seller nothing is stored.
        auto* failed = new BaseDialog(this, text(state.sellerOutcome.failure), 40);
        failed->setObjectName(QStringLiteral("negotiationSellerFailed"));
        failed->openWith();
        return;
    }
    // The range message depends on who negotiates: what was typed before is checked again.
    if (touched_) showMessage(text(cubit_->validationMessage(price_->text().toStdString())));
}

void NegotiatingInfoForm::renderPriceArea(const PriceNegotiationState& state) {
    // The old content lives on until control returns to the event loop. Taking it out of the
    // layout and hiding it keeps it from using room or showing beside its successor.
    if (priceContent_) {
        priceArea_->removeWidget(priceContent_);
        priceContent_->hide();
        priceContent_->deleteLater();
        priceContent_ = nullptr;
    }
    // The table was part of the old content; entry or overview sets the pointer again if the new
    // content has one.
    table_ = nullptr;
    bool field = false;
    // The order decides what is shown: loading hides older prices, and a failure comes before the
    // empty list. Each branch sets priceContent_, with a blank widget when there are no ranks. The
    // price field appears with the entry table alone, so loading or a failure hides it in the
    // keypad step too.
    if (state.isLoading) {
        priceContent_ = new ProgressSpinner;
    } else if (state.ranksOutcome.failed()) {
        priceContent_ = centredText(text(state.ranksOutcome.failure));
    } else if (state.allRanks.empty()) {
        priceContent_ = new QWidget;
    } else if (keypadShown_) {
        priceContent_ = entry(state);
        field = true;
    } else {
        priceContent_ = overview(state);
    }
    // The indicator and the failure stand 10 below the product card; a table
    // stands at the card's own gap.
    priceArea_->setContentsMargins(0, state.isLoading || state.ranksOutcome.failed() ? 10 : 0, 0, 0);
    // Index 0 keeps the content above priceBox_, which stays in this layout.
    priceArea_->insertWidget(0, priceContent_);
    priceBox_->setVisible(field);
    if (field) keepPriceInView();
}

void NegotiatingInfoForm::keepPriceInView() {
    // The typed price is the form's answer: the column scrolls it into view
    // whole, never leaving it cut at the edge.
    scrollIntoView(priceBox_);
}

void NegotiatingInfoForm::scrollIntoView(QWidget* target) {
    // Once the column has been laid out with it.
    QTimer::singleShot(0, this, [this, target = QPointer<QWidget>(target)] {
        // By the time the timer fires, the target may be deleted or hidden again, such as a
        // message that the next key cleared.
        if (!column_ || !target || !target->isVisible()) return;
        column_->ensureWidgetVisible(target, 0, kBelowInView);
        uncutTop(target);
    });
}

void NegotiatingInfoForm::uncutTop(const QWidget* target) {
    // A short window leaves the column less room than the keypad step needs:
    // a text the top edge would cut (the member's line) is shown whole when
    // `target` stays whole, else scrolled out of view.
    QScrollBar* bar = column_->verticalScrollBar();
    const QWidget* content = column_->widget();
    const int view = column_->viewport()->height();
    // All positions are taken in the content's coordinates, which the bar's value shares, so they
    // can be compared directly.
    const int targetBottom = target->mapTo(content, QPoint(0, target->height())).y();
    // Scrolling to clear one text can cut another, so the view is checked again after each move;
    // the limit ends a back-and-forth between two positions.
    for (int round = 0; round < 8; ++round) {
        const int top = bar->value();
        int up = top;
        int down = top;
        for (const QWidget* part : content->findChildren<QWidget*>()) {
            // Only what draws text or figures: the cards and boxes around them may be cut.
            if (!part->isVisible() || part->findChild<QWidget*>()) continue;
            const int partTop = part->mapTo(content, QPoint(0, 0)).y();
            // Cut means starting above the view's top and ending below it. With the top at 50, a
            // label from 40 to 60 gives up 40 and down 60.
            if (partTop < top && partTop + part->height() > top) {
                up = std::min(up, partTop);
                down = std::max(down, partTop + part->height());
            }
        }
        if (up == top) return;
        // In a view 300 high, a target ending at 330 still fits after scrolling up to 40, since
        // 330 - 40 = 290. One ending at 345 would need 305, so the view moves down to 60 instead,
        // if the bar reaches that far.
        if (targetBottom - up <= view) {
            bar->setValue(up);
        } else if (down <= bar->maximum()) {
            bar->setValue(down);
        } else {
            return;
        }
    }
}

// Without a product, or with a negotiable one, this is a table of the normal price, the strategic
// price and one row per rank, so three ranks make five rows. A missing product shows 0 as its
// normal price. A product whose flag is false or missing gets the box with the note.
QWidget* NegotiatingInfoForm::overview(const PriceNegotiationState& state) {
    const S& s = S::current();
    const ProductDto* product = state.selectedProduct.get();
    auto* host = new QWidget;
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(50, 0, 50, 0);
    if (!product || product->isNegotiableRM.value_or(false)) {
        std::vector<PriceTable::Row> rows{{text(s.normal_selling_price()), product ? product->price() : 0},
                                          {text(s.strategic_price()), state.priceForStrategic}};
        for (const RankDto& rank : state.allRanks) {
            rows.push_back({text(s.customer_info_rank_value_rank(rank.nameRM.value_or(""))),
                            PriceNegotiationRules::rankRowPrice(product, rank)});
        }
        table_ = new PriceTable(rows);
        layout->addWidget(table_);
        return host;
    }
    // A product whose price may not be negotiated: its price and the note.
    const TextStyles styles = TextStyles::textStyles(AppTheme::current());
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("notNegotiable"));
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral("#notNegotiable { border: 1px solid #C4C4C4; }"));
    auto* boxLayout = new QVBoxLayout(box);
    auto* halves = new QHBoxLayout;
    auto* label = new StyledLabel(text(s.normal_selling_price()), styles.bodyLarge);
    label->setAlignment(Qt::AlignCenter);
    auto* amount = new StyledLabel(
        text(FormatCurrency::formatCurrency(product->price()) + " " + s.priceNegotiation_yen()), styles.bodyLarge);
    amount->setAlignment(Qt::AlignCenter);
    halves->addWidget(label, 1);
    halves->addWidget(amount, 1);
    boxLayout->addLayout(halves);
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: #C4C4C4;"));
    boxLayout->addWidget(line);
    auto* note = new StyledLabel(QStringLiteral("※") + text(s.product_cant_negotiation()), styles.bodyLarge);
    note->setObjectName(QStringLiteral("priceAreaText"));
    boxLayout->addWidget(note);
    layout->addWidget(box);
    return host;
}

// Unlike overview, this lists a single rank row, the member's own, with rank 0 when they have
// none. The table itself is the content, so it goes when the next render replaces it.
QWidget* NegotiatingInfoForm::entry(const PriceNegotiationState& state) {
    const S& s = S::current();
    const ProductDto* product = state.selectedProduct.get();
    table_ = new PriceTable(
        {{text(s.normal_selling_price()), product ? product->price() : 0},
         {text(s.strategic_price()), state.priceForStrategic},
         {text(s.customer_info_rank_value_rank(std::to_string(member_.rankRM.value_or(0)))), state.priceForCustomer}});
    return table_;
}

// Called once, from the constructor. It sets priceBox_ and messageLabel_ as well as returning the
// box.
QWidget* NegotiatingInfoForm::priceField() {
    const S& s = S::current();
    const TextStyles styles = TextStyles::textStyles(AppTheme::current());
    priceBox_ = new QWidget;
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("_inputPriceField"));
    box->setAttribute(Qt::WA_StyledBackground);
    box->setFixedHeight(94);
    auto* value = new QLabel;
    value->setObjectName(QStringLiteral("priceText"));
    value->setAlignment(Qt::AlignCenter);
    value->setFont(styles.bodyLarge.withSize(40).font());
    auto* unit = new StyledLabel(text(s.yen()), styles.bodyLarge.withColor(QColor::fromRgba(AppColors::grey)));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(16, 0, 16, 0);
    row->addStretch(1);
    row->addWidget(value);
    row->addSpacing(8);
    row->addWidget(unit);
    row->addStretch(1);
    // The keypad is the only way in: the field shows the text or its hint.
    const auto show = [value, hint = text(s.enter_price())](const QString& typed) {
        value->setText(typed.isEmpty() ? hint : typed);
        value->setStyleSheet(typed.isEmpty() ? QStringLiteral("color: #979797;") : QStringLiteral("color: black;"));
    };
    show(price_->text());
    connect(price_, &TextEditingController::textChanged, value, show);

    messageLabel_ = new QLabel;
    messageLabel_->setObjectName(QStringLiteral("priceMessage"));
    messageLabel_->setAlignment(Qt::AlignRight);
    messageLabel_->setFont(styles.bodyMedium.withSize(16).font());
    messageLabel_->setStyleSheet(QStringLiteral("color: #DC333C;"));
    auto* layout = new QVBoxLayout(priceBox_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(box);
    layout->addWidget(messageLabel_);
    // Has to come after the layout has made `box` a child of priceBox_, because showMessage looks
    // it up there by name and uses the result without a check.
    showMessage(QString());
    return priceBox_;
}

void NegotiatingInfoForm::showMessage(const QString& message) {
    message_ = message;
    messageLabel_->setText(message);
    // Without a message the line is left out: the keypad step fits a short window better.
    messageLabel_->setVisible(!message.isEmpty());
    // The message stands under the price, at the column's foot: scrolled into view whole.
    if (!message.isEmpty()) scrollIntoView(messageLabel_);
    // The border shows the same state as the text: grey without a message, red with one.
    auto* box = priceBox_->findChild<QWidget*>(QStringLiteral("_inputPriceField"));
    box->setStyleSheet(
        QStringLiteral("#_inputPriceField { background: white; border: 1px solid %1; border-radius: 5px; }")
            .arg(message.isEmpty() ? QStringLiteral("#777777") : QStringLiteral("#DC333C")));
}

// The step goes one way: keypadShown_ is not set back here. It is set before render, which chooses
// the table, the price field and the button's label and action from it.
void NegotiatingInfoForm::toggleRightView() {
    keypadShown_ = true;
    keypad_->show();
    // With the price field the column may need more than a short window
    // gives it: room under its end lets it scroll the member's card wholly
    // out of view rather than cut its text.
    column_->widget()->layout()->setContentsMargins(0, 0, 0, kBelowInView + memberCard_->sizeHint().height());
    render(cubit_->state());
    debugLog()->info("negotiation: the price keypad is shown");
}

void NegotiatingInfoForm::handlePriceCheck() {
    const std::string typed = price_->text().toStdString();
    // Empty text and text of spaces alone stop here with their own message and do not reach the
    // cubit's check.
    if (typed.find_first_not_of(' ') == std::string::npos) {
        showMessage(text(S::current().err_com_001()));
        return;
    }
    // Both confirm answers lead to a question whose confirm button calls updateData; `save` goes
    // there directly.
    switch (cubit_->handlePriceCheck(typed)) {
        case PriceNegotiationRules::confirmAbove:
            showPriceDialog(text(S::current().error_pos_022()));
            break;
        case PriceNegotiationRules::confirmBelow:
            showPriceDialog(text(S::current().error_pos_023()));
            break;
        case PriceNegotiationRules::save:
            updateData();
            break;
        case PriceNegotiationRules::refused:
            break;  // the message under the field says why
    }
}

void NegotiatingInfoForm::showPriceDialog(const QString& message) {
    QPointer<NegotiatingInfoForm> self(this);
    // The question opens once the current event has been handled. The timer is dropped if the form
    // is destroyed before that.
    QTimer::singleShot(0, this, [this, self, message] {
        if (!self) return;
        // The button's handler needs the dialog, which is made from the parameters that hold the
        // handler. This shared pointer closes the circle: it is empty now and filled once the
        // dialog exists.
        auto asked = std::make_shared<QPointer<ConfirmDialog>>();
        // The confirm button closes the question, then stores the price as entered.
        ConfirmDialog::Params params{message,
                                     [this, self, asked] {
                                         if (*asked) (*asked)->finish(std::nullopt);
                                         // Checked after the question has been closed, as the form
                                         // may have gone by then.
                                         if (self) updateData();
                                     },
                                     text(S::current().retype()), text(S::current().ok())};
        auto* dialog = new ConfirmDialog(this, std::move(params));
        *asked = dialog;
        dialog->setObjectName(QStringLiteral("negotiationConfirm"));
        dialog->openWith();
    });
}

// A seller without a user counts as no seller, which covers a failed read and one still under way.
// The result of a save does not come back here: it arrives as a state, which render passes to
// afterSave.
void NegotiatingInfoForm::updateData() {
    if (!cubit_->state().seller || !cubit_->state().seller->user) {
        debugLog()->info("updatePrice: no current user, nothing is stored");
        return;
    }
    cubit_->save(price_->text().toStdString(), member_);
}

// Called by render once per save, after the loading dialog has been hidden. It hands on the held
// codes on each way out, though after a failure only when the message is closed.
void NegotiatingInfoForm::afterSave(const PriceNegotiationState& state) {
    const S& s = S::current();
    if (!state.saveOutcome.failed() && state.success && cubit_->stored()) {
        const auto& product = state.selectedProduct;
        // Set before finish, because the end callback made in open reads result_.
        result_ = Negotiated{*cubit_->stored(), product ? product->name14().value_or("") : std::string()};
        QPointer<QWidget> context = context_;
        finish(0);
        // After finish the form counts as ended, so the codes go to the scan area below instead of
        // this form's own search.
        handOnHeldScans();
        // The message opens over the widget behind the form, not over the form, and is left out if
        // that widget has gone.
        if (context) {
            auto* done =
                new BaseDialog(context, text(s.info_pos_003()), 40, std::nullopt, text(s.priceNegotiation_title()));
            done->setObjectName(QStringLiteral("negotiationSaved"));
            done->openWith();
        }
        return;
    }
    if (state.saveOutcome.failed()) {
        // Every save that failed reads the same, a save of unknown outcome too.
        auto* failed = new BaseDialog(this, text(s.err_com_007()), 40);
        failed->setObjectName(QStringLiteral("negotiationFailed"));
        QPointer<NegotiatingInfoForm> self(this);
        // Held codes wait until the failure has been closed, so a search does not start under the
        // message; the form may be gone by then.
        failed->openWith([self](ModalDialog::Result) {
            if (self) self->handOnHeldScans();
        });
        return;
    }
    // Neither failed nor stored: the form stays open without a message, and just the held codes
    // move on.
    handOnHeldScans();
}

// Codes that arrive during a save are kept in the order they came, so a search cannot change the
// product while its price is being stored.
void NegotiatingInfoForm::scanned(const QString& code) {
    if (saving_) {
        heldScans_.append(code);
        return;
    }
    cubit_->setFocusNodeSearchProduct(true, code.toStdString());
}

void NegotiatingInfoForm::handOnHeldScans() {
    // Takes the codes and empties the list in one step, so none is handed on twice.
    const QStringList codes = std::exchange(heldScans_, {});
    if (codes.isEmpty()) return;
    if (!hasEnded()) {
        // The form searches for the last one, as it would have had it come now.
        scanned(codes.back());
        return;
    }
    ScanAreaWidget* below = nullptr;
    // Goes up from the opening widget itself through its parents and stops at the nearest scan
    // area.
    for (QWidget* up = context_; up && !below; up = up->parentWidget()) below = qobject_cast<ScanAreaWidget*>(up);
    // With three codes held, a stored price sends all three down in order, while a failed save
    // searches for the third alone.
    for (const QString& code : codes) {
        if (below) {
            below->takeScan(code);
        } else {
            debugLog()->error("negotiation: no scan area for the code scanned during the save");
        }
    }
}

}  // namespace pos
