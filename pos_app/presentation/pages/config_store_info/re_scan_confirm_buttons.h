#pragma once

#include <functional>

#include <QColor>
#include <QWidget>

namespace pos {

class CustomButton;

// "Re-scan" beside "Confirmation", centred 64 apart: the foot of the register
// setup and of the peripheral settings. Confirmation acts only while enabled.
class ReScanConfirmButtons : public QWidget {
    Q_OBJECT
public:
    ReScanConfirmButtons(std::function<void()> onReScan, std::function<void()> onConfirm, QWidget* parent = nullptr);

    CustomButton* reScanButton() const { return reScan_; }
    CustomButton* confirmButton() const { return confirm_; }

protected:
    void showConfirm(bool enabled, const QColor& labelColor);
    // A button placed first in the row, before "Re-scan".
    void addLeading(QWidget* button);

private:
    std::function<void()> onConfirm_;
    CustomButton* reScan_;
    CustomButton* confirm_;
};

}  // namespace pos
