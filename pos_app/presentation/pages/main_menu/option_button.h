#pragma once

#include <functional>

#include <QAbstractButton>

namespace pos {

// One tile of the main menu: its number in a badge at the top left, its icon
// in the middle and its label at the bottom. An enabled tile is white and runs
// its action when pressed; a disabled one is in the primary colour and ignores
// presses.
class OptionButton : public QAbstractButton {
    Q_OBJECT
public:
    struct Option {
        int number = 0;  // 1 to 7: shown on the tile, and the tiles' order
        QString label;
        QString iconAsset;
        bool enabled = false;
        std::function<void()> action;
    };

    explicit OptionButton(Option option, QWidget* parent = nullptr);

    const Option& option() const { return option_; }
    int number() const { return option_.number; }

    QSize sizeHint() const override { return QSize(360, 240); }
    QSize minimumSizeHint() const override { return QSize(100, 60); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Option option_;
};

}  // namespace pos
