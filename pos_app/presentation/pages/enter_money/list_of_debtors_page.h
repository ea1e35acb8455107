#pragma once

#include <memory>

#include <QWidget>

#include "application/store_operation/detail_debtors_cubit.h"
#include "domain/dtos/enter_money_customer_dto.h"
#include "platform/subscription.h"

class QVBoxLayout;

namespace pos {

struct StoreDayScope;

// One debtor's orders of the last twelve months, newest first, ten at most:
// the customer's name, member type, rank and phone above a table of the
// orders' dates, codes and amounts. It only shows; Close returns to the list.
class ListOfDebtorsPage : public QWidget {
    Q_OBJECT
public:
    ListOfDebtorsPage(const StoreDayScope& scope, EnterMoneyCustomerDto customer, QWidget* parent = nullptr);
    ~ListOfDebtorsPage() override;

    DetailDebtorsCubit& cubit() const { return *cubit_; }
    // The body's parts of the current state; null when the state has none.
    QWidget* closeButton() const { return close_; }
    QWidget* table() const { return table_; }
    QWidget* loadingLayer() const { return loading_; }

private:
    void render(const DetailDebtorsState& state);
    QWidget* header() const;
    QWidget* debtTable(const std::vector<DetailDebtDetailData>& items);
    void leave();

    EnterMoneyCustomerDto customer_;
    std::unique_ptr<DetailDebtorsCubit> cubit_;
    Subscription listening_;
    QWidget* body_ = nullptr;
    QWidget* close_ = nullptr;
    QWidget* table_ = nullptr;
    QWidget* loading_ = nullptr;
};

}  // namespace pos
