#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QAbstractButton>

#include "application/sale/payment_method_action.h"
#include "design_system_widgets/dialogs/modal_dialog.h"

namespace pos {

// One tile of the payment-method selection: an SVG icon above its label on an
// outlined white button with a light shadow.
class PaymentMethodTile : public QAbstractButton {
    Q_OBJECT
public:
    PaymentMethodTile(const QString& label, const QByteArray& svg, std::function<void()> action,
                      QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QByteArray svg_;
};

// The payment-method selection: six tiles in two rows, of which only cash
// acts (it closes the selection with useCash); the other five are shown and
// pressable but do nothing. A tap beside the selection closes it with nothing.
class SelectPaymentMethodDialog : public ModalDialog {
    Q_OBJECT
public:
    using Done = std::function<void(std::optional<PaymentMethodAction>)>;

    explicit SelectPaymentMethodDialog(QWidget* context);

    // Opens the selection over the window of `context`; `done` hears the choice once.
    static SelectPaymentMethodDialog* open(QWidget* context, Done done);

    // Row by row, left to right: cash, bar code, credit card, in debt,
    // transportation IC, point.
    const std::vector<PaymentMethodTile*>& tiles() const { return tiles_; }

private:
    std::vector<PaymentMethodTile*> tiles_;
};

}  // namespace pos
