#pragma once

#include <memory>

#include <QWidget>

#include "application/sale/contract_unit_price_cubit.h"
#include "domain/dtos/customer_dto.h"
#include "platform/subscription.h"

class QLabel;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace pos {

class CheckOutCubit;

// The contract-price tab: the sale member's contract prices, newest first,
// fifteen more each time the list is scrolled to its end, read again from
// the first when it is scrolled back to the top. It follows the sale's
// member, and a price negotiated on the page joins the top at once.
class ContractUnitPriceView : public QWidget {
    Q_OBJECT
public:
    enum class Display { empty, loading, list, error };

    ContractUnitPriceView(ContractUnitPriceCubit& prices, CheckOutCubit& checkOut, QWidget* parent = nullptr);
    ~ContractUnitPriceView() override;

    Display display() const { return display_; }
    int lineCount() const;
    // The name and the price shown on line `index`.
    QString nameAt(int index) const;
    QString priceAt(int index) const;
    QScrollArea* scrollArea() const { return scroll_; }
    QString messageText() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void render(const ContractUnitPriceState& state);
    void followSale();
    void scrolled(int value);
    std::optional<std::string> memberCode() const;

    ContractUnitPriceCubit& prices_;
    CheckOutCubit& checkOut_;
    std::shared_ptr<const CustomerDto> member_;
    QLabel* header_;
    QStackedWidget* stack_;
    QLabel* message_;
    QScrollArea* scroll_;
    QWidget* lines_;
    QVBoxLayout* linesLayout_;
    QWidget* moreSpinner_;
    Display display_ = Display::empty;
    bool loading_ = false;
    Subscription listening_;
    Subscription sale_;
};

}  // namespace pos
