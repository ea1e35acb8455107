/*
 * Shows a product's details in three tinted panels: codes and prices, description and picture, and
 * a grid of recommended products. What the product itself holds is filled in once by the
 * constructor; category, maker and recommendations arrive later through the cubit's state and are
 * drawn by render(). open() shows the dialog first and then calls init() on the cubit, by which
 * time the listener is in place. The dialog changes nothing in the cart and finishes without a
 * result.
 */
#include "presentation/pages/check_out/cart/product_detail_dialog.h"

#include <algorithm>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "design_system_widgets/buttons/custom_button.h"
#include "design_system_widgets/title_widgets.h"
#include "design_system_widgets/widget_support.h"
#include "domain/utils/currency.h"
#include "generated/s.h"
#include "presentation/pages/check_out/cart/product_picture.h"
#include "presentation/pages/check_out/check_out_scope.h"
#include "utils/qt_text.h"
#include "utils/theme/app_colors.h"
#include "utils/theme/app_theme.h"
#include "utils/theme/theme_colors.h"

namespace pos {
namespace {

QFont boldFont(int size) {
    return TextStyles::textStyles(AppTheme::current()).bodyMedium.withWeight(700).withSize(size).font();
}

QLabel* label(const QString& value, int size = 16, bool bold = true) {
    auto* shown = new QLabel(value);
    shown->setFont(bold ? boldFont(size)
                        : TextStyles::textStyles(AppTheme::current()).bodyMedium.withSize(size).font());
    shown->setWordWrap(true);
    // The panels' style sheet reaches their children as well, so a label clears its own background
    // to keep the tint from being painted twice.
    shown->setStyleSheet(QStringLiteral("background: transparent;"));
    return shown;
}

// "Label: value" on one line; the value's label is named for tests.
QLabel* line(QVBoxLayout* into, const std::string& title, const QString& value, const char* name, int lines = 1) {
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    auto* key = label(text(title));
    // The title keeps to one line and its natural width; the value takes the rest of the row and
    // does the wrapping.
    key->setWordWrap(false);
    row->addWidget(key, 0, Qt::AlignTop);
    QLabel* shown = label(value);
    shown->setObjectName(QString::fromLatin1(name));
    // Limits the value to `lines` lines of text plus 2 pixels, so long data cannot push the panel
    // taller. With a line spacing of 20, two lines allow 42 pixels, and text beyond that is cut
    // off.
    shown->setMaximumHeight(shown->fontMetrics().lineSpacing() * lines + 2);
    row->addWidget(shown, 1, Qt::AlignTop);
    into->addLayout(row);
    return shown;
}

QWidget* tintedPanel() {
    auto* box = new QWidget;
    box->setAttribute(Qt::WA_StyledBackground);
    // The alpha of 77 out of 255 lets about 30 percent of the colour through. The rule names no
    // selector, so it applies to child widgets too unless they set their own background.
    box->setStyleSheet(QStringLiteral("background: rgba(79, 170, 175, 77);"));
    return box;
}

// A missing price is shown as zero.
std::string price(const std::optional<int64_t>& yen) { return FormatCurrency::formatCurrency(yen.value_or(0)); }

}  // namespace

ProductDetailDialog::ProductDetailDialog(QWidget* context, const CartItem& row, ProductDetailCubit::Services services,
                                         const CheckOutScope& scope)
    : ModalDialog(context) {
    setObjectName(QStringLiteral("ProductDetailDialog"));
    const S& s = S::current();
    const auto product = row ? row->product() : nullptr;
    // Made before the widgets because the pictures below are given a reference to it.
    cubit_ = std::make_unique<ProductDetailCubit>(product, std::move(services), scope.callsFor(this));
    // An empty default stands in when the row has no product, so the code below can read `p`
    // without testing for null. It lives only as long as the constructor, so no callback may keep
    // a reference to it.
    const ProductDto none;
    const ProductDto& p = product ? *product : none;

    // Panel 1: code, category and maker beside the names and prices.
    QWidget* first = tintedPanel();
    auto* firstRow = new QHBoxLayout(first);
    auto* left1 = new QVBoxLayout;
    line(left1, s.product_detail_dialog_product_code_title(), text(p.code()), "code");
    // Category and maker start blank, and their labels are kept because render() fills them once
    // the state has the names.
    category_ = line(left1, s.product_detail_dialog_product_category_title(), QString(), "category");
    maker_ = line(left1, s.product_detail_dialog_product_manufacturer_title(), QString(), "manufacturer", 2);
    left1->addStretch(1);
    auto* right1 = new QVBoxLayout;
    line(right1, s.product_detail_dialog_product_name_title(), text(p.name25().value_or("")), "name", 2);
    auto* prices = new QHBoxLayout;
    auto* priceLines = new QVBoxLayout;
    line(priceLines, s.product_detail_dialog_product_price_title(), text(price(p.priceRM) + s.yen()), "price");
    line(priceLines, s.product_detail_dialog_product_recommended_price_title(), text(price(p.retailPrice) + s.yen()),
         "retailPrice");
    prices->addLayout(priceLines, 1);
    // An unset flag counts as no, and the mark is then not built at all.
    if (p.isPharmacy().value_or(false)) {
        // The self-medication mark.
        auto* mark = label(QStringLiteral("セルフメディケーション\n税控除対象"), 10);
        mark->setObjectName(QStringLiteral("selfMedication"));
        mark->setAlignment(Qt::AlignCenter);
        // Each of its two lines whole: a word of it is never broken.
        mark->setWordWrap(false);
        int widest = 0;
        for (const QString& part : mark->text().split(QLatin1Char('\n'))) {
            widest = std::max(widest, mark->fontMetrics().horizontalAdvance(part));
        }
        // The width is that of the longer line plus 16 for the border and some air, but at least
        // 120: a line of 110 gives 126, one of 90 gives 120.
        mark->setFixedSize(std::max(120, widest + 16), 60);
        mark->setStyleSheet(QStringLiteral("background: white; border: 2px solid #2E6F6F; color: #2E6F6F;"));
        prices->addWidget(mark);
    }
    right1->addLayout(prices);
    right1->addStretch(1);
    firstRow->addLayout(left1, 1);
    firstRow->addLayout(right1, 1);

    // Panel 2: selling point, size and shelf life beside the picture.
    QWidget* second = tintedPanel();
    auto* secondRow = new QHBoxLayout(second);
    auto* left2 = new QVBoxLayout;
    left2->addWidget(label(text(s.product_detail_dialog_product_proposal_title())));
    QLabel* advantage = label(text(p.advantageRM.value_or("")), 14, false);
    advantage->setObjectName(QStringLiteral("advantage"));
    // Room for three lines of the selling point; the rest is cut off.
    advantage->setMaximumHeight(advantage->fontMetrics().lineSpacing() * 3 + 2);
    left2->addWidget(advantage);
    line(left2, s.product_detail_dialog_product_size_title(),
         text(s.product_detail_dialog_product_size_text(ProductDetailCubit::sizeOf(p.sizeWidthRM),
                                                        ProductDetailCubit::sizeOf(p.sizeHeightRM),
                                                        ProductDetailCubit::sizeOf(p.sizeLengthRM))),
         "size");
    line(left2, s.product_detail_dialog_product_expiry_title(), text(ProductDetailCubit::shelfLife(p)), "expiry");
    left2->addStretch(1);
    secondRow->addLayout(left2, 1);
    secondRow->addWidget(new ProductPicture(*cubit_, p.id(), QSize(170, 160)), 0, Qt::AlignTop);

    // Panel 3: the recommended products, five to a row.
    QWidget* third = tintedPanel();
    auto* thirdColumn = new QVBoxLayout(third);
    thirdColumn->addWidget(label(text(s.product_detail_dialog_product_recommended_title())));
    recommendedGrid_ = new QWidget;
    recommendedGrid_->setObjectName(QStringLiteral("recommended"));
    recommended_ = new QGridLayout(recommendedGrid_);
    recommended_->setContentsMargins(10, 10, 10, 10);
    recommended_->setSpacing(10);
    // Keeps a short list of cards together in the top left corner instead of spreading it over the
    // whole grid.
    recommended_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    auto* scroll = scrollingContent(recommendedGrid_);
    scroll->setStyleSheet(QStringLiteral("background: transparent;"));
    thirdColumn->addWidget(scroll, 1);

    // The height is the host's less 260, held between 360 and 660: a host 1080 high gives 660, one
    // 800 high gives 540 and one 600 high gives 360.
    auto* body = new QWidget;
    // 960 x 660, or less on a window too low for it.
    body->setFixedSize(960, std::clamp(hostSize().height() - 260, 360, 660));
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(8);
    bodyLayout->addWidget(first);
    bodyLayout->addWidget(second);
    // Only the third panel stretches, so it takes the height the first two leave, and its cards
    // scroll within that.
    bodyLayout->addWidget(third, 1);

    CustomButtonParams closing;
    closing.label = text(s.dialog_close());
    closing.onPressed = [this] { finish(std::nullopt); };
    close_ = new CustomButton(std::move(closing));

    QVBoxLayout* layout = panelLayout();
    layout->setContentsMargins(24, 24, 24, 16);
    layout->setSpacing(12);
    layout->addWidget(TitleWidgets::titleBand(text(s.product_detail_dialog_title())));
    layout->addWidget(body, 0, Qt::AlignHCenter);
    layout->addWidget(close_, 0, Qt::AlignHCenter);

    listening_ = cubit_->listen([this](const ProductDetailState& state) { render(state); });
}

// Ends the calls to render() before the labels and the grid it writes to are gone.
ProductDetailDialog::~ProductDetailDialog() { listening_.cancel(); }

ProductDetailDialog* ProductDetailDialog::open(QWidget* context, const CartItem& row, const CheckOutScope& scope,
                                               std::function<void()> closed) {
    auto* dialog = new ProductDetailDialog(context, row, scope.productDetailServices, scope);
    // The result is ignored, since closing is the only outcome a caller learns of.
    dialog->openWith([closed = std::move(closed)](Result) {
        if (closed) closed();
    });
    // The constructor does not start the cubit, so code that builds the dialog without open() has
    // to call init() itself.
    dialog->cubit().init();
    return dialog;
}

// Looks a label up by the object name given to it in the constructor. An unknown name gives an
// empty string, just as a blank label does.
QString ProductDetailDialog::valueOf(const QString& name) const {
    const auto* shown = findChild<QLabel*>(name);
    return shown ? shown->text() : QString();
}

int ProductDetailDialog::recommendedCount() const { return recommended_->count(); }

// Runs on each state change the cubit reports. The two texts are simply set again, while the cards
// are rebuilt only when the list differs from the one last drawn.
void ProductDetailDialog::render(const ProductDetailState& state) {
    category_->setText(text(state.categoryName.value_or("")));
    maker_->setText(text(state.manufacture.value_or("")));
    // The pictures' answers change the state too: the cards are built again
    // only for other products, so a picture shown is not loaded again.
    if (state.recommendedProducts == shownRecommended_) return;
    shownRecommended_ = state.recommendedProducts;
    // takeAt() hands the layout item over to the caller, and deleting the item does not delete its
    // widget, so both are deleted here. Taking index 0 each time works because the remaining items
    // move up.
    while (QLayoutItem* item = recommended_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // From the body's 960 go 20 for the grid's margins, 4 gaps of 10 and another 40 of spare room,
    // which leaves 860 / 5 = 172 for each card.
    const int side = (960 - 20 - 4 * 10 - 40) / 5;
    for (std::size_t i = 0; i < state.recommendedProducts.size(); ++i) {
        // Dereferenced without a test, so the list must not hold empty entries.
        const auto& product = *state.recommendedProducts[i];
        auto* card = new QWidget;
        card->setObjectName(QStringLiteral("recommendedCard"));
        card->setFixedSize(side, side);
        card->setAttribute(Qt::WA_StyledBackground);
        // The selector ties the border to the card itself; without it the picture and labels
        // inside would get one too.
        card->setStyleSheet(
            QStringLiteral("QWidget#recommendedCard { background: white; border: 1px solid #C4C4C4; }"));
        auto* column = new QVBoxLayout(card);
        column->setContentsMargins(4, 4, 4, 4);
        column->addWidget(new ProductPicture(*cubit_, product.id(), QSize(120, 100)), 0, Qt::AlignHCenter);
        QLabel* name = label(text(product.name14().value_or("")), 12);
        name->setAlignment(Qt::AlignCenter);
        name->setMaximumHeight(name->fontMetrics().lineSpacing() * 3 + 2);
        column->addWidget(name);
        QLabel* cost = label(text(FormatCurrency::formatCurrency(product.price()) + S::current().yen()), 12);
        cost->setAlignment(Qt::AlignCenter);
        // This replaces the sheet set by label(), so the transparent background has to be repeated
        // along with the colour.
        cost->setStyleSheet(QStringLiteral("color: #DC333C; background: transparent;"));
        column->addWidget(cost);
        // Cards fill the grid row by row: index 7 lands in row 1, column 2, both counted from 0.
        recommended_->addWidget(card, static_cast<int>(i / 5), static_cast<int>(i % 5));
    }
}

}  // namespace pos
