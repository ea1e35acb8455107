/*
 * Lays out the two choices and turns the dialog's integer result back into an option. Each button
 * finishes the dialog with its enum value as an int, and open() casts that value back for the
 * caller. Closing without a choice reaches the caller as an empty optional.
 */
#include "presentation/pages/withdrawal/withdrawal_options.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "design_system_widgets/buttons/custom_button.h"
#include "generated/s.h"

namespace pos {
namespace {

CustomButton* choice(const std::string& label, QRgb color, std::function<void()> onPressed) {
    CustomButtonParams params;
    params.label = QString::fromStdString(label);
    params.backgroundColor = QColor::fromRgba(color);
    params.foregroundColor = Qt::black;
    params.onPressed = std::move(onPressed);
    auto* button = new CustomButton(std::move(params));
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return button;
}

}  // namespace

WithdrawalOptions::WithdrawalOptions(QWidget* context) : ModalDialog(context) {
    setObjectName(QStringLiteral("WithdrawalOptions"));
    const S& s = S::current();
    // All sizes follow from this unit. A window 1280 wide gives 304: an inset of 76, a gap of 51
    // and a panel of 912 by 304.
    const qreal u = unitFor(hostSize().width());
    const int inset = qRound(1.5 * u / 6);
    const int gap = qRound(u / 6);

    enterMoney_ =
        choice(s.enter_money_title(), 0xFF2E6F6F, [this] { finish(static_cast<int>(WithdrawalOption::enterMoney)); });
    withdrawal_ =
        choice(s.withdrawal_title(), 0xFFEABD00, [this] { finish(static_cast<int>(WithdrawalOption::withdrawMoney)); });

    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(inset, inset, inset, inset);
    row->setSpacing(0);
    // Each button has a gap on both sides, so two gaps lie between them.
    for (CustomButton* button : {enterMoney_, withdrawal_}) {
        row->addSpacing(gap);
        row->addWidget(button, 1);
        row->addSpacing(gap);
    }
    panelLayout()->addWidget(box);
    panel()->setCornerRadius(0);
    panel()->setFixedSize(qRound(3 * u), qRound(u));
}

WithdrawalOptions* WithdrawalOptions::open(QWidget* context, Done done) {
    auto* dialog = new WithdrawalOptions(context);
    dialog->openWith([done = std::move(done)](ModalDialog::Result result) {
        // An empty callback is allowed; the choice is then dropped.
        if (!done) return;
        if (result) {
            done(static_cast<WithdrawalOption>(*result));
        } else {
            done(std::nullopt);
        }
    });
    return dialog;
}

}  // namespace pos
