/*
 * Lets the user choose the product of a negotiation, by a tap on a field or by a scanned code,
 * through a search popup. The choice lives in the `ListPriceCubit`, not in the widget: the popup's
 * callback writes it there, and `render` draws whatever the cubit's state then holds. Scans come
 * the same way, as a flag and a code in that state, which `render` turns into one delayed search.
 * Only the code to search for and the popup open now are kept here.
 */
#include "presentation/pages/check_out/negotiation/search_product_negotiation.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "application/sale/list_price_cubit.h"
#include "design_system_widgets/app_assets.h"
#include "design_system_widgets/image_search_view.h"
#include "design_system_widgets/styled_label.h"
#include "design_system_widgets/text_fields/app_text_form_field.h"
#include "design_system_widgets/text_fields/input_box.h"
#include "generated/s.h"
#include "platform/debug_log.h"
#include "utils/theme/app_colors.h"
#include "utils/theme/app_theme.h"
#include "utils/theme/theme_colors.h"

namespace pos {
namespace {

constexpr int kPictureWidth = 45;
constexpr int kSelectedHeight = 64;

QString textOf(const std::optional<std::string>& value) { return QString::fromStdString(value.value_or("")); }

}  // namespace

ListProductItem::ListProductItem(const ProductDto& product, QWidget* parent) : QWidget(parent) {
    setObjectName(keyOf(product));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("ListProductItem { border-bottom: 1px solid #777777; }"));
    const TextStyles styles = TextStyles::textStyles(AppTheme::current());
    auto* picture = new ImageSearchView(kPictureWidth, textOf(product.imageUrlRM));
    picture->setFixedSize(kPictureWidth, kPictureWidth);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 6, 16, 6);
    layout->setSpacing(16);
    layout->addWidget(picture);
    layout->addWidget(new StyledLabel(QString::fromStdString(product.code()), styles.titleMedium));
    layout->addSpacing(15);
    layout->addWidget(new StyledLabel(textOf(product.name25()), styles.titleMedium), 1);
}

// A product named "Green Tea" with id 42 gives "Green Tea-42"; without a name it gives "-42", so
// the id still tells nameless products apart.
QString ListProductItem::keyOf(const ProductDto& product) {
    return textOf(product.name25()) + QStringLiteral("-") + QString::number(product.id());
}

// Paging and searching are left to the base class; this passes only the figures, the first search
// term and a function that builds the row for a product.
ListSearchProductResult::ListSearchProductResult(const QString& term, NegotiableProductSearch& search, QWidget* parent)
    : PagedSearchPopup(
          {.term = term, .emptyText = {}, .pageSize = kPageSize, .debounceMs = kDebounceMs, .height = kHeight}, search,
          [](const ProductDto& product) { return new ListProductItem(product); }, parent) {
    setObjectName(QStringLiteral("ListSearchProductResult"));
    list()->searchField()->setObjectName(QStringLiteral("negotiableProductSearch"));
}

SearchProductNegotiation::SearchProductNegotiation(ListPriceCubit& cubit, NegotiableProductSearch& search,
                                                   QWidget* parent)
    : QWidget(parent), cubit_(cubit), search_(search) {
    const TextStyles styles = TextStyles::textStyles(AppTheme::current());
    const S& s = S::current();

    auto* box = new InputBox;
    box->setObjectName(QStringLiteral("searchProductField"));
    box->setFixedHeight(kFieldHeight);
    box->setCursor(Qt::PointingHandCursor);
    // Taps on the box are caught in `eventFilter`, which compares the watched object with
    // `field_`.
    box->installEventFilter(this);
    auto* hint = new StyledLabel(QString::fromStdString(s.enter_product_name()),
                                 styles.bodyLarge.withColor(QColor::fromRgba(AppColors::grey)));
    auto* scanner = new QLabel;
    scanner->setPixmap(AppAssets::svgPixmap(AppAssets::icBarCode, QSize(24, 24), Qt::black, devicePixelRatioF()));
    auto* boxLayout = new QHBoxLayout(box);
    boxLayout->setContentsMargins(16, 8, 16, 8);
    boxLayout->addWidget(hint, 1);
    boxLayout->addWidget(scanner);
    field_ = box;

    selected_ = new QWidget;
    selected_->setObjectName(QStringLiteral("selectedProduct"));
    selected_->setAttribute(Qt::WA_StyledBackground);
    selected_->setStyleSheet(QStringLiteral("#selectedProduct { background: #F7F7F9; border: 1px solid #F7F7F9; }"));
    selected_->setFixedHeight(kSelectedHeight);
    code_ = new QLabel;
    code_->setFont(styles.bodyMedium.withSize(16).font());
    name_ = new QLabel;
    name_->setFont(styles.bodyMedium.withSize(16).font());
    bin_ = new QToolButton;
    bin_->setObjectName(QStringLiteral("removeProduct"));
    bin_->setAutoRaise(true);
    bin_->setFocusPolicy(Qt::NoFocus);
    bin_->setIcon(QIcon(AppAssets::svgPixmap(AppAssets::icBin, QSize(24, 24), Qt::black, devicePixelRatioF())));
    bin_->setIconSize(QSize(24, 24));
    bin_->setFixedSize(48, 48);
    connect(bin_, &QToolButton::clicked, this, [this] {
        // The product is dropped before the search opens, so leaving the popup without a tap ends
        // with none chosen, not with the old one back.
        cubit_.deleteSelectedProduct();
        showSearchMenu();
    });
    auto* selectedLayout = new QHBoxLayout(selected_);
    selectedLayout->setContentsMargins(16, 0, 8, 0);
    selectedLayout->setSpacing(8);
    selectedLayout->addWidget(code_);
    selectedLayout->addWidget(name_, 1);
    selectedLayout->addWidget(bin_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(field_);
    layout->addWidget(selected_);

    // `render` is also called once by hand, so that the right one of the two boxes shows before
    // any change of state is heard.
    listening_ = cubit_.listen([this](const PriceNegotiationState&) { render(); });
    render();
}

SearchProductNegotiation::~SearchProductNegotiation() {
    // Listening ends first, so that nothing set off by closing the popup can call `render` on a
    // widget being destroyed.
    listening_.cancel();
    if (popup_) popup_->close();
}

void SearchProductNegotiation::setRemovable(bool removable) {
    removable_ = removable;
    render();
}

void SearchProductNegotiation::render() {
    const PriceNegotiationState& state = cubit_.state();
    // The state can change several times before the timer fires, and each change comes through
    // here with the flag still set. `scanWaiting_` lets only the first of them queue a search.
    if (state.isSetFocus && !scanWaiting_) {
        // A scanned code: searched for once this frame is drawn, also over a chosen product.
        scanWaiting_ = true;
        pendingCode_ = state.barCode;
        // With `this` as its context the timer is dropped if the widget goes first. The cubit's
        // flag is lowered only after the popup has opened; left up, it would start another search
        // at the next change of state.
        QTimer::singleShot(0, this, [this] {
            scanWaiting_ = false;
            onTapSearchProduct();
            cubit_.setFocusNodeSearchProduct(false, std::nullopt);
        });
    }
    const auto& product = state.selectedProduct;
    // Exactly one of the two boxes shows: the field while nothing is chosen, the box with code and
    // name otherwise.
    field_->setVisible(!product);
    selected_->setVisible(product != nullptr);
    if (product) {
        code_->setText(QString::fromStdString(product->code()));
        name_->setText(textOf(product->name25()));
    }
    bin_->setVisible(removable_);
}

void SearchProductNegotiation::onTapSearchProduct() {
    if (field_->hasFocus()) field_->clearFocus();
    showSearchMenu();
}

// Shared by the tap, the scan and the bin. A popup still open is closed first, so `popup_` refers
// to the newest one. The search starts with `pendingCode_` when a scan left one, otherwise with no
// term.
void SearchProductNegotiation::showSearchMenu() {
    if (popup_) popup_->close();
    popup_ = new ListSearchProductResult(QString::fromStdString(pendingCode_.value_or("")), search_, this);
    QPointer<SearchProductNegotiation> self(this);
    popup_->openOver(this, [this, self](const std::optional<ProductDto>& product) {
        // The callback may run after this widget is gone, so `self` is checked before any member
        // is touched. The code is forgotten however the popup ended, so that the next tap does not
        // search for an old scan; with no product the choice in the cubit stays as it was.
        if (!self) return;
        pendingCode_.reset();
        if (product) cubit_.setSelectedProrduct(std::make_shared<const ProductDto>(*product));
    });
}

// A release on the field opens the search only while no product is chosen, and is then used up by
// returning true. Every other event takes its normal way.
bool SearchProductNegotiation::eventFilter(QObject* watched, QEvent* event) {
    if (watched == field_ && event->type() == QEvent::MouseButtonRelease && !cubit_.state().selectedProduct) {
        onTapSearchProduct();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace pos
