#pragma once

#include <QAbstractButton>

namespace pos {

// A tick box of the finders' tables: a rounded square with a white tick on
// the primary colour, or a round one with a dot. A tap flips it (the round
// one only ticks: it is unticked by ticking another). It never takes the
// keyboard focus, so a finder's search field keeps it.
class SelectionBox : public QAbstractButton {
    Q_OBJECT
public:
    enum class Shape { roundedSquare, circle };

    explicit SelectionBox(Shape shape, QWidget* parent = nullptr);

    Shape shape() const { return shape_; }
    QSize sizeHint() const override { return QSize(kSide + 8, kSide + 8); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void nextCheckState() override;

private:
    static constexpr int kSide = 22;
    Shape shape_;
};

}  // namespace pos
