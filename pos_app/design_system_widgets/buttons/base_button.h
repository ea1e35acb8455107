#pragma once

#include <functional>

#include <QAbstractButton>
#include <QColor>

namespace pos {

// A raised button around any content, on a box that may cast a shadow. It asks
// for keyboard focus when it is first shown.
class BaseButton : public QAbstractButton {
    Q_OBJECT
public:
    struct Params {
        std::function<void()> onPressed;
        QColor color;
        qreal outerRadius = 0;
        qreal radius = 0;  // also the blur of the shadow
        bool hasShadow = false;
    };

    BaseButton(Params params, QWidget* child, QWidget* parent = nullptr);

    QWidget* child() const { return child_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    Params params_;
    QWidget* child_;
    bool focusAsked_ = false;
};

}  // namespace pos
