#pragma once

#include <functional>

#include <QAbstractButton>

#include "application/catalog/flyer_state.h"
#include "domain/dtos/flyer_template.h"

namespace pos::flyer_dialog {

// The flyer dialog's tile of one flyer template (not the select-flyer button
// of the checkout's action row): the template's letter in capitals on a
// rounded tile outlined in the primary colour, filled with it while the
// template's flyer is chosen. Only a template with a flyer today can be
// pressed; a press hands that flyer to `onClick`.
class FlyerButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr qreal kRadius = 12;

    FlyerButton(FlyerTemplate which, std::function<void(const Flyer&)> onClick, QWidget* parent = nullptr);

    FlyerTemplate flyerTemplate() const { return which_; }
    // Takes the template's flyer and whether it is chosen from the dialog's state.
    void render(const FlyerState& state);
    bool chosen() const { return chosen_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    FlyerTemplate which_;
    Flyer flyer_;
    bool chosen_ = false;
};

}  // namespace pos::flyer_dialog
