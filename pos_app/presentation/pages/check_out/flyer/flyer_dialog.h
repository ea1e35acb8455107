#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "application/catalog/flyer_cubit.h"
#include "design_system_widgets/dialogs/modal_dialog.h"
#include "platform/subscription.h"

class QLabel;
class QStackedWidget;

namespace pos {

struct CheckOutScope;
class CustomButton;

namespace flyer_dialog {
class FlyerButton;
}

// The flyer dialog: under the title "チラシ", a grid of six template tiles, A
// to F, of which those with a flyer today switch that flyer on and off; a
// spinner while the flyers are read, the failure's message when they cannot
// be. "Close" ends it with nothing, "apply" (after the holder's wait) with the
// flyers chosen, in the order chosen. Its holder lives as long as it does.
class FlyerDialog : public ModalDialog {
    Q_OBJECT
public:
    using Done = std::function<void(std::optional<std::vector<Flyer>>)>;

    FlyerDialog(QWidget* context, const CheckOutScope& scope);
    ~FlyerDialog() override;

    // Opens the dialog over the window of `context`; `done` hears the result once.
    static FlyerDialog* open(QWidget* context, const CheckOutScope& scope, Done done);

    FlyerCubit& cubit() const { return *cubit_; }
    // Templates a to f, in this order.
    const std::vector<flyer_dialog::FlyerButton*>& tiles() const { return tiles_; }
    CustomButton* closeButton() const { return close_; }
    CustomButton* applyButton() const { return apply_; }
    // The failure's message as shown; empty unless the flyers could not be read.
    QString failureText() const;
    bool showsSpinner() const;

private:
    void render(const FlyerState& state);

    std::unique_ptr<FlyerCubit> cubit_;
    std::vector<flyer_dialog::FlyerButton*> tiles_;
    QStackedWidget* body_ = nullptr;
    QWidget* spinnerPage_ = nullptr;
    QLabel* failure_ = nullptr;
    QWidget* grid_ = nullptr;
    QWidget* nothing_ = nullptr;
    CustomButton* close_ = nullptr;
    CustomButton* apply_ = nullptr;
    std::vector<Flyer> chosen_;
    Subscription listening_;
};

}  // namespace pos
