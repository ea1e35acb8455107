#pragma once

#include <functional>

#include <QColor>

#include "design_system_widgets/dialogs/dialog_button_row.h"

namespace pos {

// "Re-scan" beside "Confirmation", centred 64 apart: the foot of the register
// setup and of the peripheral settings. Confirmation acts only while enabled.
class ReScanConfirmButtons : public DialogButtonRow {
    Q_OBJECT
public:
    ReScanConfirmButtons(std::function<void()> onReScan, std::function<void()> onConfirm, QWidget* parent = nullptr);

    CustomButton* reScanButton() const { return returnButton(); }

protected:
    void showConfirm(bool enabled, const QColor& labelColor);
    // A button placed first in the row, before "Re-scan".
    void addLeading(QWidget* button);

private:
    std::function<void()> onConfirm_;
};

}  // namespace pos
