#pragma once

#include <string>

#include <QWidget>

#include "domain/entities/cart_item_entity.h"
#include "platform/subscription.h"

class QLabel;

namespace pos {

class CheckOutCubit;

// The banner over the cart table: the name of the newest row, on one line,
// white on dark teal. It redraws only when that name changes.
class ProductTextField : public QWidget {
    Q_OBJECT
public:
    explicit ProductTextField(CheckOutCubit& checkOut, QWidget* parent = nullptr);

    // The first row's coupon name, or its product's 25-character name; empty
    // for an empty cart.
    static std::string bannerText(const Cart& cart);

    QString text() const { return text_; }
    // How often the text changed, for the tests.
    int redraws() const { return redraws_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void follow(const Cart& cart);

    QString text_;
    int redraws_ = 0;
    Subscription subscription_;
};

}  // namespace pos
