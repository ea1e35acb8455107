#pragma once

#include <QWidget>

namespace pos {

struct AppScope;
class CheckOutCubit;

// The left half of the checkout page: the banner naming the newest row over
// the cart table. It renders the checkout state and sends operations to the
// checkout holder; it keeps no cart of its own to hand back.
class CheckOutCartView : public QWidget {
    Q_OBJECT
public:
    CheckOutCartView(CheckOutCubit& checkOut, const AppScope& scope, QWidget* parent = nullptr);
    ~CheckOutCartView() override;
};

}  // namespace pos
