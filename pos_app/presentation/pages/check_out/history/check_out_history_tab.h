#pragma once

#include <memory>

#include <QPointer>
#include <QWidget>

#include "domain/dtos/customer_dto.h"
#include "platform/subscription.h"

namespace pos {

struct LookUpScope;
class CheckOutCubit;
class CheckOutHistory;

// The purchase-history page of the checkout's tab panel. It follows the
// sale's member: each time it is shown, and each time the member changes
// while it is shown, it makes a new history of the member, read again from
// the newest sale. Hidden, it reads nothing.
class CheckOutHistoryTab : public QWidget {
    Q_OBJECT
public:
    CheckOutHistoryTab(CheckOutCubit& checkOut, const LookUpScope& scope, QWidget* parent = nullptr);
    ~CheckOutHistoryTab() override;

    // The history on display; null until the page is first shown.
    CheckOutHistory* history() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();

    CheckOutCubit& checkOut_;
    std::shared_ptr<const LookUpScope> scope_;
    std::shared_ptr<const CustomerDto> shownFor_;
    QPointer<CheckOutHistory> history_;
    Subscription listening_;
};

}  // namespace pos
