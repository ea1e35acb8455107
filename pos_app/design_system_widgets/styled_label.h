#pragma once

#include <QLabel>

#include "utils/theme/text_style.h"

namespace pos {

// A label drawn in one of the theme's text styles; a style without a colour
// takes `fallbackColor`.
class StyledLabel : public QLabel {
    Q_OBJECT
public:
    explicit StyledLabel(const QString& text, const TextStyle& style, const QColor& fallbackColor = Qt::black,
                         QWidget* parent = nullptr);
    void setTextStyle(const TextStyle& style, const QColor& fallbackColor = Qt::black);
    const TextStyle& textStyle() const { return style_; }

private:
    TextStyle style_;
};

}  // namespace pos
