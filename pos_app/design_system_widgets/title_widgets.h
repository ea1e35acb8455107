#pragma once

#include <QColor>
#include <QMargins>
#include <QWidget>

namespace pos {

// A full-width coloured band with rounded corners and a thin shadow that holds a
// title (or any content).
class TitleWidgets : public QWidget {
    Q_OBJECT
public:
    TitleWidgets(QMargins padding, qreal radius, const QColor& color, QWidget* child, QWidget* parent = nullptr);

    // The band of screen and dialog titles: primary colour, radius 64, a white bold
    // text of size 40.
    static TitleWidgets* titleBand(const QString& title, QWidget* parent = nullptr);

    QWidget* child() const { return child_; }
    QColor color() const { return color_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal radius_;
    QColor color_;
    QWidget* child_;
};

}  // namespace pos
