#pragma once

#include "design_system_widgets/dialogs/modal_dialog.h"

namespace pos {

class CustomButton;

// Asks whether to take a coupon off the sale: "Close" ends it with no result,
// "Accept" with 1.
class DeleteCouponDialog : public ModalDialog {
    Q_OBJECT
public:
    explicit DeleteCouponDialog(QWidget* context);

    CustomButton* closeButton() const { return close_; }
    CustomButton* acceptButton() const { return accept_; }

private:
    CustomButton* close_;
    CustomButton* accept_;
};

}  // namespace pos
