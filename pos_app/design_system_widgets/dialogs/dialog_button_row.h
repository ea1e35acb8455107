#pragma once

#include <functional>

#include <QWidget>

namespace pos {

class CustomButton;

// A centred pair of buttons at the foot of a dialog or page: the way back
// first, the way on second. The confirmation dialogs' pair is kGap pixels
// apart: a return button with the back arrow before its label, on the theme's
// button colour, and a confirm button with the store icon after its label.
class DialogButtonRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kGap = 64;

    DialogButtonRow(const QString& returnLabel, std::function<void()> onReturn, const QString& confirmLabel,
                    std::function<void()> onConfirm, QWidget* parent = nullptr);
    // Two buttons of the caller's, `gap` pixels apart; the row takes them.
    DialogButtonRow(CustomButton* returnButton, CustomButton* confirmButton, int gap = kGap, QWidget* parent = nullptr);

    CustomButton* returnButton() const { return returnButton_; }
    CustomButton* confirmButton() const { return confirmButton_; }

private:
    CustomButton* returnButton_;
    CustomButton* confirmButton_;
};

}  // namespace pos
