#pragma once

#include <optional>

#include <QWidget>

#include "design_system_widgets/box_painting.h"
#include "utils/theme/text_style.h"

namespace pos {

// A text of at most `maxLines` wrapped lines; the last one ends in an ellipsis
// when the text does not fit.
class ElidedText : public QWidget {
    Q_OBJECT
public:
    ElidedText(const QString& text, const TextStyle& style, int maxLines, Qt::Alignment alignment,
               QWidget* parent = nullptr);
    // A label: lines end only at blanks and line breaks, and the type is made
    // smaller where a word would not fit the width.
    ElidedText& asLabel();

    void setText(const QString& text);
    QString text() const { return text_; }

    QSize sizeHint() const override;
    // One line is as high at any width, so only wrapped text asks for its
    // height at a width; the minimum keeps that height as the layouts did.
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return maxLines_ > 1; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    BoxPainting::Wrap wrap() const { return label_ ? BoxPainting::Wrap::words : BoxPainting::Wrap::anywhere; }
    QFont fontFor(int width) const;

    QString text_;
    TextStyle style_;
    int maxLines_;
    Qt::Alignment alignment_;
    bool label_ = false;
    // Measured once per text, not at every pass of the layouts around it.
    mutable std::optional<QSize> sizeHint_;
};

}  // namespace pos
