#pragma once

#include <memory>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "application/sale/check_out_history_cubit.h"
#include "domain/dtos/customer_dto.h"
#include "platform/subscription.h"

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace pos {

struct LookUpScope;
class CheckOutHistoryItem;
class CustomButton;
class HistoryDetailDialog;

// The purchase history of the sale's member: the header, then the member's
// sales of the last twelve months, newest first, a page more each time the
// list is scrolled to its end. Without a member it is an empty box and reads
// nothing. While the first page is read a spinner shows, under rows already
// shown a small one; a failed read says why under the rows it leaves in
// place, and Retry reads the same page again. A tapped row opens its detail.
class CheckOutHistory : public QWidget {
    Q_OBJECT
public:
    CheckOutHistory(std::shared_ptr<const CustomerDto> member, const LookUpScope& scope, QWidget* parent = nullptr);
    ~CheckOutHistory() override;

    // Null without a member.
    CheckOutHistoryCubit* cubit() const { return cubit_.get(); }
    QScrollArea* list() const { return list_; }
    const std::vector<CheckOutHistoryItem*>& rows() const { return rows_; }
    QLabel* emptyText() const { return empty_; }
    QWidget* firstPageSpinner() const { return spinner_; }
    QWidget* nextPageSpinner() const { return moreSpinner_; }
    QLabel* failureText() const { return failureText_; }
    CustomButton* retryButton() const { return retry_; }
    // The detail opened last, while it is open.
    HistoryDetailDialog* detail() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* header();
    void render(const CheckOutHistoryState& state);
    void openDetail(const OrderDto& order);
    void scrolled(int value);
    int rowHeight() const;

    std::shared_ptr<const LookUpScope> scope_;
    std::shared_ptr<const CustomerDto> member_;
    std::unique_ptr<CheckOutHistoryCubit> cubit_;
    Subscription listening_;
    QWidget* header_ = nullptr;
    QScrollArea* list_ = nullptr;
    QVBoxLayout* rowsLayout_ = nullptr;
    std::vector<CheckOutHistoryItem*> rows_;
    QLabel* empty_ = nullptr;
    QWidget* spinner_ = nullptr;
    QWidget* moreSpinner_ = nullptr;
    QWidget* failure_ = nullptr;
    QLabel* failureText_ = nullptr;
    CustomButton* retry_ = nullptr;
    QPointer<HistoryDetailDialog> detail_;
};

}  // namespace pos
