#pragma once

#include <QWidget>

class QVBoxLayout;

namespace pos {

class CheckOutCubit;
class ProductTextField;

// The frame of a cart view: the banner naming the newest row (56 high) over
// the cart table that the extending view gives, spaced by the window's
// height.
class CartView : public QWidget {
    Q_OBJECT
public:
    ProductTextField* banner() const { return banner_; }

    // Gap and inset of the view for a window `height` pixels high.
    struct Spacing {
        int gap;
        int inset;
    };
    static Spacing spacingFor(int height);

protected:
    CartView(CheckOutCubit& checkOut, QWidget* parent);

    // Puts `table` under the banner, filling the rest; once.
    void placeTable(QWidget* table);
    void resizeEvent(QResizeEvent* event) override;

private:
    void applySpacing();

    ProductTextField* banner_;
    QVBoxLayout* layout_;
};

}  // namespace pos
