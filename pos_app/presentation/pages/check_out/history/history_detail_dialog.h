#pragma once

#include <memory>

#include <QWidget>

#include "application/sale/history_detail_cubit.h"
#include "design_system_widgets/dialogs/modal_dialog.h"
#include "domain/dtos/customer_dto.h"
#include "domain/dtos/order_dto.h"
#include "platform/subscription.h"

class QLabel;
class QVBoxLayout;

namespace pos {

struct LookUpScope;
class CustomButton;
class PrintInvoiceManagement;

// One sale of a member's history as it was stored: the member, the sold rows
// (the first scanned first, each product followed by its coupons) with their
// prices, taxes, discounts and amounts, and the sale's totals, payment method
// and points. Print invoice prints its receipt again through the receipt
// printing, which reports a failure itself; the dialog stays as it is. A
// detail that cannot be read says so (err_com_007) and offers Retry.
class HistoryDetailDialog : public ModalDialog {
    Q_OBJECT
public:
    // The rows of the totals block, top to bottom.
    enum Total { numberOfItems, totalBill, sale, tax, pay, paymentMethod, point, pointUsed, pointRemaining, kTotals };

    HistoryDetailDialog(QWidget* context, std::shared_ptr<const CustomerDto> member, OrderDto order,
                        const LookUpScope& scope);
    ~HistoryDetailDialog() override;

    // Opens the dialog over the window of `context`.
    static HistoryDetailDialog* open(QWidget* context, std::shared_ptr<const CustomerDto> member, OrderDto order,
                                     const LookUpScope& scope);

    HistoryDetailCubit& cubit() const { return *cubit_; }
    // The parts of the view on display; null when the state shows none.
    QWidget* spinner() const { return spinner_; }
    QLabel* failureText() const { return failureText_; }
    CustomButton* retryButton() const { return retry_; }
    QWidget* memberTable() const { return memberTable_; }
    QWidget* itemTable() const { return itemTable_; }
    QLabel* totalValue(Total row) const { return totals_[row]; }
    CustomButton* closeButton() const { return close_; }
    CustomButton* printButton() const { return print_; }

private:
    void render(const HistoryDetailState& state);
    void clearBody();
    QWidget* loadedView(const HistoryDetailLoaded& loaded);
    QWidget* buildMemberTable(int width);
    QWidget* buildItemTable(const HistoryDetailLoaded& loaded, int width);
    QWidget* buildTotals(const HistoryDetailLoaded& loaded, int width);
    QWidget* buttonRow();
    void reprint();
    void setPrintEnabled(bool enabled);

    std::shared_ptr<const LookUpScope> scope_;
    std::shared_ptr<const CustomerDto> member_;
    OrderDto order_;
    std::unique_ptr<HistoryDetailCubit> cubit_;
    Subscription listening_;
    int rowHeight_ = 0;
    int bodyWidth_ = 0;
    QWidget* body_ = nullptr;
    QVBoxLayout* bodyLayout_ = nullptr;
    QWidget* spinner_ = nullptr;
    QLabel* failureText_ = nullptr;
    CustomButton* retry_ = nullptr;
    QWidget* memberTable_ = nullptr;
    QWidget* itemTable_ = nullptr;
    QLabel* totals_[kTotals] = {};
    CustomButton* close_ = nullptr;
    CustomButton* print_ = nullptr;
    bool printing_ = false;
};

}  // namespace pos
