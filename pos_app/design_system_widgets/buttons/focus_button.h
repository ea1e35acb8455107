#pragma once

#include <functional>
#include <optional>

#include <QAbstractButton>

#include "utils/theme/theme_extensions.h"

namespace pos {

// A square button that keeps its keyboard focus and can be reached with Tab. The
// icon form shows an SVG icon above a bold label of at most two lines on light
// grey; the plain form shows the caller's content in the caller's style.
class FocusButton : public QAbstractButton {
    Q_OBJECT
public:
    struct IconForm {
        QString iconAsset;
        QString label;
        qreal fontSize = 13;
    };
    struct PlainForm {
        ButtonStyle style;
        QWidget* child = nullptr;
    };

    FocusButton(std::function<void()> onPressed, QSize size, IconForm form, QWidget* parent = nullptr);
    FocusButton(std::function<void()> onPressed, QSize size, PlainForm form, QWidget* parent = nullptr);

    bool isIconButton() const { return iconForm_.has_value(); }
    QSize sizeHint() const override { return size_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setUp(std::function<void()> onPressed);

    QSize size_;
    std::optional<IconForm> iconForm_;
    ButtonStyle plainStyle_;
};

// A filled button with a text that takes the keyboard focus when first shown, so
// Enter presses it.
class FocusFilledButton : public QAbstractButton {
    Q_OBJECT
public:
    FocusFilledButton(std::function<void()> onPressed, const QString& text, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool focusAsked_ = false;
};

}  // namespace pos
