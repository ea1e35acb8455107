#pragma once

#include <functional>

#include <QWidget>

#include "domain/dtos/order_dto.h"

class QLabel;

namespace pos {

// One sale of the purchase history: its day, its code and its final bill, in
// the proportions 4 : 5 : 3. A tap opens it; it never takes the focus, so
// the next scan still lands in the scan area.
class CheckOutHistoryItem : public QWidget {
    Q_OBJECT
public:
    // `today`: the day shown for a sale stored without a time.
    CheckOutHistoryItem(OrderDto order, const DateTime& today, std::function<void(const OrderDto&)> onTap,
                        QWidget* parent = nullptr);

    const OrderDto& order() const { return order_; }
    QLabel* date() const { return date_; }
    QLabel* code() const { return code_; }
    QLabel* bill() const { return bill_; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    OrderDto order_;
    std::function<void(const OrderDto&)> onTap_;
    QLabel* date_;
    QLabel* code_;
    QLabel* bill_;
};

}  // namespace pos
