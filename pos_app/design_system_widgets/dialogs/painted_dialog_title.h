#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

namespace pos {

// The title band of the notice dialogs: the title in white, bold at 40,
// centred on one colour; the band's corners rounded by `cornerRadius`, or
// square at 0.
class PaintedDialogTitle : public QWidget {
public:
    PaintedDialogTitle(const QString& title, int height, const QColor& color, qreal cornerRadius = 0,
                       QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString title_;
    QColor color_;
    qreal cornerRadius_;
};

}  // namespace pos
