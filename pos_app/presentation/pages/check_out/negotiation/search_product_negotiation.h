#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "application/catalog/paged_search_cubit.h"
#include "design_system_widgets/paged_search_list.h"
#include "domain/dtos/product_dto.h"
#include "platform/subscription.h"
#include "presentation/shared_feature/paged_search_popup.h"

class QLabel;
class QToolButton;

namespace pos {

class ListPriceCubit;

// The negotiation form's search for negotiable products.
using NegotiableProductSearch = PagedSearchCubit<ProductDto>;

// One product of the negotiable-product list: its picture, code and name.
class ListProductItem : public QWidget {
    Q_OBJECT
public:
    explicit ListProductItem(const ProductDto& product, QWidget* parent = nullptr);
    // The product's 25-character name (empty when absent), "-" and its id.
    static QString keyOf(const ProductDto& product);
};

// The popup of the product search: a search field over the paged list of
// negotiable products, five a page. It ends with the product tapped, or with
// none when a tap lands outside it.
class ListSearchProductResult : public PagedSearchPopup<ProductDto> {
    Q_OBJECT
public:
    static constexpr int kHeight = 300;
    static constexpr int kPageSize = 5;
    static constexpr int kDebounceMs = 50;

    ListSearchProductResult(const QString& term, NegotiableProductSearch& search, QWidget* parent = nullptr);

    // Opens over `field`, as wide as it; `done` hears the product tapped, or none.
    void openOver(QWidget* field, Done done) { openOverAt(field, 0, std::move(done)); }
};

// The product field of the negotiation form. A tap opens the search popup;
// the product tapped there becomes the negotiation's product. While one is
// chosen a box with its code and name covers the field, with a bin that
// drops it and opens the search again while `removable`. A code scanned in
// the form opens the popup searching for it.
class SearchProductNegotiation : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFieldHeight = 56;

    // `search` outlives the field.
    SearchProductNegotiation(ListPriceCubit& cubit, NegotiableProductSearch& search, QWidget* parent = nullptr);
    ~SearchProductNegotiation() override;

    void setRemovable(bool removable);
    // As a tap on the field does.
    void onTapSearchProduct();
    // The popup open now; null when none.
    ListSearchProductResult* popup() const { return popup_; }
    QWidget* field() const { return field_; }
    QWidget* selectedBox() const { return selected_; }
    QToolButton* binButton() const { return bin_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void render();
    void showSearchMenu();

    ListPriceCubit& cubit_;
    NegotiableProductSearch& search_;
    QWidget* field_;
    QWidget* selected_;
    QLabel* code_;
    QLabel* name_;
    QToolButton* bin_;
    bool removable_ = true;
    bool scanWaiting_ = false;
    std::optional<std::string> pendingCode_;
    QPointer<ListSearchProductResult> popup_;
    Subscription listening_;
};

}  // namespace pos
