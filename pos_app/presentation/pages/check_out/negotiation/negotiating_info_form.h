#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QPointer>
#include <QStringList>

#include "application/catalog/paged_search_cubit.h"
#include "application/sale/list_price_cubit.h"
#include "design_system_widgets/dialogs/modal_dialog.h"
#include "domain/dtos/customer_dto.h"
#include "domain/dtos/product_dto.h"
#include "domain/dtos/strategy_product_dto.h"
#include "platform/subscription.h"

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace pos {

struct CheckOutScope;
class CustomButton;
class NumericKeyBoard;
class PriceTable;
class ScanAreaWidget;
class SearchProductNegotiation;
class TextEditingController;

// The price negotiation form for one member: first the overview (the member,
// the product and its price for every rank), then, after "Contract Price",
// the entry (the member's three reference prices, the price field and the
// keypad), where "Continue" checks and stores the price. It closes with the
// stored price and the product's short name, or with nothing by "Close". A
// failed save is shown over it with the price still entered. A code scanned
// while it is open searches for the product.
class NegotiatingInfoForm : public ModalDialog {
    Q_OBJECT
public:
    struct Negotiated {
        StrategyProductDto price;
        std::string productShortName;
    };
    using Done = std::function<void(std::optional<Negotiated>)>;

    NegotiatingInfoForm(QWidget* context, CustomerDto member, std::shared_ptr<const ProductDto> product,
                        const CheckOutScope& scope);
    ~NegotiatingInfoForm() override;

    // Opens the form over the window of `context`; `done` hears how it closed, once.
    static NegotiatingInfoForm* open(QWidget* context, CustomerDto member, std::shared_ptr<const ProductDto> product,
                                     const CheckOutScope& scope, Done done);

    ListPriceCubit& cubit() const { return *cubit_; }
    bool keypadShown() const { return keypadShown_; }
    SearchProductNegotiation* productSearch() const { return search_; }
    ScanAreaWidget* scanArea() const { return scanArea_; }
    PriceTable* priceTable() const { return table_; }
    TextEditingController* price() const { return price_; }
    QString priceMessage() const { return message_; }
    QWidget* priceBox() const { return priceBox_; }
    NumericKeyBoard* keypad() const { return keypad_; }
    CustomButton* closeButton() const { return close_; }
    CustomButton* actionButton() const { return action_; }
    // The text in place of the price table, empty when none.
    QString priceAreaText() const;

private:
    void render(const PriceNegotiationState& state);
    // Once, when the seller's read has ended.
    void renderSeller(const PriceNegotiationState& state);
    void renderPriceArea(const PriceNegotiationState& state);
    QWidget* overview(const PriceNegotiationState& state);
    QWidget* entry(const PriceNegotiationState& state);
    QWidget* priceField();
    void keepPriceInView();
    // `target` whole in the column's view once laid out, and no text cut at the view's top.
    void scrollIntoView(QWidget* target);
    void uncutTop(const QWidget* target);
    void showMessage(const QString& message);
    void toggleRightView();
    void handlePriceCheck();
    void showPriceDialog(const QString& message);
    void updateData();
    void afterSave(const PriceNegotiationState& state);
    void scanned(const QString& code);
    // The codes scanned while the save waited, to the form or, once it has
    // closed, to the scan area of the screen below.
    void handOnHeldScans();

    CustomerDto member_;
    QPointer<QWidget> context_;
    TextEditingController* price_;
    std::unique_ptr<ListPriceCubit> cubit_;
    // The pages of the product search, read on the store worker.
    std::unique_ptr<PagedSearchCubit<ProductDto>> productSearch_;
    Subscription listening_;
    ScanAreaWidget* scanArea_ = nullptr;
    SearchProductNegotiation* search_ = nullptr;
    QVBoxLayout* priceArea_ = nullptr;
    QWidget* priceContent_ = nullptr;
    PriceTable* table_ = nullptr;
    QWidget* priceBox_ = nullptr;
    QLabel* messageLabel_ = nullptr;
    QScrollArea* column_ = nullptr;
    QWidget* memberCard_ = nullptr;
    NumericKeyBoard* keypad_ = nullptr;
    CustomButton* close_ = nullptr;
    CustomButton* action_ = nullptr;
    QString message_;
    bool keypadShown_ = false;
    bool touched_ = false;
    bool sellerHeard_ = false;
    bool saving_ = false;
    std::optional<Negotiated> result_;
    QStringList heldScans_;
};

}  // namespace pos
