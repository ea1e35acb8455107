/*
 * Shows a product's name over a row of large buttons and reports the pressed one as a number. The
 * constructor makes a button for each entry of kOptions and finishes with the entry's index;
 * optionOf() turns that index back into an option for the caller. The labels, the names in
 * toString(), kOptions and the enum are matched by position alone, so a new or moved option has to
 * be changed in all of them together.
 */
#include "presentation/pages/check_out/cart/product_action_options.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "design_system_widgets/buttons/custom_button.h"
#include "design_system_widgets/styled_label.h"
#include "design_system_widgets/title_widgets.h"
#include "domain/dtos/product_dto.h"
#include "generated/s.h"
#include "utils/theme/app_colors.h"
#include "utils/theme/app_theme.h"
#include "utils/theme/theme_colors.h"

namespace pos {

std::string toString(ProductActionOption option) {
    // Indexed by the enumerator's value, so the names must stand in the order of the enum.
    static const char* const names[] = {"changePrice", "changeQuantity", "detail", "negotiation"};
    return std::string("ProductActionOption.") + names[static_cast<int>(option)];
}

std::optional<ProductActionOption> ProductActionOptions::optionOf(Result result) {
    // No result, a negative one or one past the end means that no option was chosen. A result of 1
    // gives changeQuantity.
    if (!result || *result < 0 || *result >= static_cast<int>(kOptions.size())) return std::nullopt;
    return kOptions[static_cast<std::size_t>(*result)];
}

ProductActionOptions::ProductActionOptions(QWidget* context, const CartItem& row) : ModalDialog(context) {
    setObjectName(QStringLiteral("ProductActionOptions"));
    const S& s = S::current();
    // All sizes follow from these two. A host 1280 wide gives w = 320 + 64 = 384 and a = 16, so
    // the content is 1152 by 461 with margins of 48, and each button is 1152 / 4 - 32 = 256 wide.
    const int w = hostSize().width() / 4 + 64;
    const int a = std::max(1, w / 24);

    const TextStyle nameStyle =
        TextStyles::textStyles(AppTheme::current()).titleLarge.withWeight(700).withSize(32).withColor(Qt::white);
    // An empty row, a row without a product or a product without this name leaves the header
    // blank.
    auto* name = new StyledLabel(
        QString::fromStdString(row && row->product() ? row->product()->name25().value_or("") : std::string()),
        nameStyle);
    name->setObjectName(QStringLiteral("productName"));
    name->setAlignment(Qt::AlignCenter);
    name->setWordWrap(true);
    auto* header = new TitleWidgets(QMargins(24, 12, 24, 12), 32, AppColors::color(AppColors::primary), name);

    const std::string labels[] = {s.product_action_options_change_price(), s.product_action_options_change_quantity(),
                                  s.product_action_options_change_detail(), s.product_action_options_price_negotiate()};
    auto* row4 = new QHBoxLayout;
    row4->setContentsMargins(0, 0, 0, 0);
    row4->setSpacing(0);
    for (std::size_t i = 0; i < kOptions.size(); ++i) {
        CustomButtonParams params;
        params.label = QString::fromStdString(labels[i]);
        params.textStyle =
            TextStyles::textStyles(AppTheme::current()).titleLarge.withWeight(700).withSize(70).withColor(Qt::white);
        params.foregroundColor = QColor(Qt::white);
        params.backgroundColor = AppColors::color(AppColors::primary);
        params.maxLines = 2;
        params.borderRadius = 12;
        params.onPressed = [this, i] { finish(static_cast<int>(i)); };
        auto* button = new CustomButton(std::move(params));
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // Stored by position in kOptions but looked up in button() by enum value, which agrees
        // only while both have the same order.
        buttons_[i] = button;
        row4->addSpacing(a);
        row4->addWidget(button, 1);
        row4->addSpacing(a);
    }

    auto* content = new QWidget;
    content->setFixedSize(3 * w, qRound(1.2 * w));
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2 * a);
    layout->addWidget(header);
    layout->addLayout(row4, 1);

    QVBoxLayout* outer = panelLayout();
    outer->setContentsMargins(3 * a, 3 * a, 3 * a, 4 * a);
    outer->addWidget(content);
}

}  // namespace pos
