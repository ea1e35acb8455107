#pragma once

#include <array>
#include <memory>

#include <QWidget>

#include "application/sale/revenue_stat_cubit.h"
#include "platform/subscription.h"

class QLabel;

namespace pos {

struct CheckOutScope;
class CheckOutCubit;
class CustomButton;
class ElidedText;
class ProgressSpinner;

// The figures the store keeps for the sale's member, in the checkout's
// statistics row above the current profit: the member's type and name, then
// this month's and all time's revenue, profit with its percentage, to store
// and refunds (0 where there is no figure), and the refund points bar. It
// follows the checkout state: each new state has the member's figures read
// again. While they are read a spinner turns beside the member; a failed
// read leaves zeros, the database's message and a retry button in the panel.
class PaymentRevenueStat : public QWidget {
    Q_OBJECT
public:
    enum Block { monthly, accumulated };
    enum Row { revenue, profit, toStore, refund };

    PaymentRevenueStat(CheckOutCubit& checkOut, const CheckOutScope& scope, QWidget* parent = nullptr);
    ~PaymentRevenueStat() override;

    RevenueStatCubit& cubit() const { return *cubit_; }

    // What the panel shows.
    QString memberType() const;
    QString memberName() const;
    QString title(Block block) const;
    QString figure(Block block, Row row) const;
    QString profitPercent(Block block) const;  // with its "%"
    bool showsLoading() const;
    QString failureText() const;  // empty unless the read failed
    CustomButton* retryButton() const { return retry_; }

private:
    struct BlockLabels {
        QLabel* title = nullptr;
        std::array<QLabel*, 4> figures{};
        QLabel* percent = nullptr;
    };
    QWidget* block(BlockLabels& labels);
    void render(const RevenueStatState& state);

    std::unique_ptr<RevenueStatCubit> cubit_;
    QLabel* memberType_ = nullptr;
    QLabel* memberName_ = nullptr;
    ProgressSpinner* spinner_ = nullptr;
    QWidget* failureRow_ = nullptr;
    QLabel* failure_ = nullptr;
    CustomButton* retry_ = nullptr;
    std::array<BlockLabels, 2> blocks_{};
    Subscription listening_;
    Subscription following_;
};

}  // namespace pos
