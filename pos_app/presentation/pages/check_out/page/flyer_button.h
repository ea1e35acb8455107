#pragma once

#include <memory>

#include <QObject>
#include <QPointer>

#include "application/sale/flyer_button_cubit.h"
#include "platform/subscription.h"
#include "presentation/pages/app/app_scope.h"

class QWidget;

namespace pos {

class AlertDialogWidget;
class FlyerDialog;

namespace action_group {

// What the select-flyer button of the checkout's action row does (not the
// flyer dialog's template tile; the row draws the button): it opens the
// flyer dialog, and the flyers chosen there bring their products into the
// sale. A failure to read them is shown in the checkout's failure dialog.
// After the dialogs the focus is back in the scan area.
class FlyerButton : public QObject {
    Q_OBJECT
public:
    // `anchor`: a control of the checkout page, over whose window the dialogs open.
    FlyerButton(CheckOutCubit& checkOut, const AppScope& scope, QWidget* anchor);
    ~FlyerButton() override;

    // The press: opens the flyer dialog (a tap beside it closes it with nothing).
    void press();

    FlyerButtonCubit& cubit() const { return *cubit_; }
    // The flyer dialog, resp. the failure dialog, while open; null otherwise.
    FlyerDialog* dialog() const;
    AlertDialogWidget* failureDialog() const;

private:
    void render(const FlyerButtonState& state);
    void focusScanArea() const;

    AppScope scope_;
    QPointer<QWidget> anchor_;
    std::unique_ptr<FlyerButtonCubit> cubit_;
    QPointer<FlyerDialog> dialog_;
    QPointer<AlertDialogWidget> failure_;
    Subscription listening_;
};

}  // namespace action_group
}  // namespace pos
