#pragma once

#include <functional>
#include <optional>
#include <string>

#include <QAbstractButton>
#include <QColor>
#include <QMargins>

#include "utils/theme/text_style.h"

namespace pos {

enum class IconAlignment { start, end };

struct CustomButtonParams {
    QString label;
    std::function<void()> onPressed;  // none: a press does nothing
    bool enabled = true;
    QString iconAsset;  // an SVG asset path; empty: no icon
    IconAlignment iconAlignment = IconAlignment::end;
    std::optional<QColor> backgroundColor;
    std::optional<QColor> foregroundColor;
    std::optional<TextStyle> textStyle;
    std::optional<QMargins> padding;  // none: the raised-button padding of the theme
    qreal borderRadius = 0;
    qreal iconWidth = 16;
    qreal iconHeight = 16;
    int maxLines = 1;
};

// The design system's button: a label with an optional SVG icon on a coloured,
// rounded body that sits on a white box and casts a thin shadow while enabled.
class CustomButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int minimumWidth = 200;
    static constexpr int minimumHeight = 50;

    explicit CustomButton(CustomButtonParams params, QWidget* parent = nullptr);

    // A dialog's answer button: its label on a body of `background`, corners of 8.
    static CustomButton* dialogButton(const std::string& label, QRgb background, QRgb foreground,
                                      std::function<void()> onPressed);

    void setParams(CustomButtonParams params);
    const CustomButtonParams& params() const { return params_; }

    QColor backgroundColor() const;
    QColor labelColor() const;
    TextStyle labelStyle() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QMargins padding() const;
    QSizeF iconSize() const;

    CustomButtonParams params_;
};

}  // namespace pos
