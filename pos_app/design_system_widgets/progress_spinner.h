/*
 * Declares a spinner widget that owns its frame timer and keeps the colour, stroke and size it
 * paints with.
 */
#pragma once

#include <QColor>
#include <QTimer>
#include <QWidget>

namespace pos {

// An indeterminate circular progress indicator; it turns only while shown.
class ProgressSpinner : public QWidget {
    Q_OBJECT
public:
    explicit ProgressSpinner(QWidget* parent = nullptr, qreal strokeWidth = 4, int diameter = 36);

    void setColor(const QColor& color);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QTimer frames_;
    QColor color_;
    qreal strokeWidth_;
    // Both the preferred size and the upper limit of the drawn circle.
    int diameter_;
    // Runs from 0 to 119, two full turns.
    int step_ = 0;
};

}  // namespace pos
