#pragma once

#include <QObject>
#include <QPointer>

#include "application/sale/flyer_button_cubit.h"
#include "presentation/pages/check_out/check_out_scope.h"

class QWidget;

namespace pos {

class FlyerDialog;

namespace action_group {

// What the select-flyer button of the checkout's action row does (not the
// flyer dialog's template tile; the row draws the button): it opens the
// flyer dialog and hands the flyers chosen there to its holder, which leaves
// the sale as it is. After the dialog the focus is back in the scan area.
class FlyerButton : public QObject {
    Q_OBJECT
public:
    // `anchor`: a control of the checkout page, over whose window the dialogs open.
    FlyerButton(const CheckOutScope& scope, QWidget* anchor);
    ~FlyerButton() override;

    // The press: opens the flyer dialog (a tap beside it closes it with nothing).
    void press();

    // The flyer dialog while open; null otherwise.
    FlyerDialog* dialog() const;

private:
    void focusScanArea() const;

    CheckOutScope scope_;
    QPointer<QWidget> anchor_;
    FlyerButtonCubit cubit_;
    QPointer<FlyerDialog> dialog_;
};

}  // namespace action_group
}  // namespace pos
