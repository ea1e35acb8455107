#pragma once

#include <functional>

#include <QWidget>

namespace pos {

class CustomButton;

// The centred pair of buttons of the confirmation dialogs, 64 pixels apart: a
// return button with the back arrow before its label, on the theme's button
// colour, and a confirm button with the store icon after its label.
class DialogButtonRow : public QWidget {
    Q_OBJECT
public:
    DialogButtonRow(const QString& returnLabel, std::function<void()> onReturn, const QString& confirmLabel,
                    std::function<void()> onConfirm, QWidget* parent = nullptr);

    CustomButton* returnButton() const { return returnButton_; }
    CustomButton* confirmButton() const { return confirmButton_; }

private:
    CustomButton* returnButton_;
    CustomButton* confirmButton_;
};

}  // namespace pos
