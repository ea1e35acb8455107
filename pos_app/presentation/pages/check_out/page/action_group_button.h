#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QWidget>

#include "platform/subscription.h"
#include "presentation/pages/check_out/page/price_negotiation_button.h"

class QAbstractButton;

namespace pos {

class CheckOutCubit;

// The checkout page's row of nine square buttons, each a tenth of the row's
// width, a hundredth of it apart. Leaflets, clear and confirm order have no
// action; every other button runs its entry of `Actions`, and one without an
// action is shown disabled.
class ActionGroupButton : public QWidget {
    Q_OBJECT
public:
    enum Button {
        findProduct,
        findCustomer,
        leaflets,
        flyer,
        priceNegotiation,
        reserved,
        clear,
        confirmOrder,
        mainMenu,
    };
    static constexpr int kCount = 9;

    // What the buttons do; the page fills them.
    struct Actions {
        std::function<void()> findProduct;
        std::function<void()> findCustomer;
        std::function<void()> flyer;
        PriceNegotiationButton::Negotiate priceNegotiation;
        std::function<void()> reserved;
        std::function<void()> mainMenu;
    };
    static constexpr int kVerticalInset = 8;

    ActionGroupButton(CheckOutCubit& checkOut, Actions actions, QWidget* parent = nullptr);

    QAbstractButton* button(Button which) const { return buttons_.at(which); }
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    std::vector<QAbstractButton*> buttons_;
    QWidget* reservedFace_ = nullptr;
    std::optional<bool> reservedShown_;
    Subscription listening_;
};

}  // namespace pos
