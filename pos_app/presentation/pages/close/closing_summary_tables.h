#pragma once

#include <QFrame>
#include <QList>
#include <QString>

#include "application/store_operation/closing_process_cubit.h"

class QGridLayout;
class QLabel;

namespace pos {
class StyledLabel;
}

namespace pos {

// A thin vertical line, 40 high, between two cells.
class ItemDivider : public QFrame {
    Q_OBJECT
public:
    explicit ItemDivider(QWidget* parent = nullptr);
};

// One of the closing's summary tables: a header band in the primary colour
// with its white title, then rows of a label, an optional count and an
// amount. Each table writes its figures from the closing state.
class ClosingSummaryTable : public QFrame {
    Q_OBJECT
public:
    // The shown texts of row `row`: label, count (empty when the row has
    // none) and amount.
    QStringList rowTexts(int row) const;
    int rowCount() const { return static_cast<int>(rows_.size()); }
    // Rows of `height` (40 where the window leaves room for it).
    void setRowHeight(int height);

    virtual void render(const ClosingProcessState& state) = 0;

protected:
    struct Row {
        QLabel* label = nullptr;
        QLabel* count = nullptr;
        QLabel* amount = nullptr;
    };
    ClosingSummaryTable(const QString& title, QWidget* parent);
    // A label row (2 : 1) or, with a count, a payment row (5 : 3 : 5).
    void addRow(const QString& label, bool withCount, bool indented = false);
    void setRow(int row, int64_t amount, std::optional<int64_t> count = std::nullopt);

    std::vector<Row> rows_;
    std::vector<QWidget*> dividers_;
    QGridLayout* grid_;
};

class RevenueTable : public ClosingSummaryTable {
    Q_OBJECT
public:
    explicit RevenueTable(QWidget* parent = nullptr);
    void render(const ClosingProcessState& state) override;
};

class PaymentMethodTable : public ClosingSummaryTable {
    Q_OBJECT
public:
    explicit PaymentMethodTable(QWidget* parent = nullptr);
    void render(const ClosingProcessState& state) override;
};

// Deposits and withdrawals: the withdrawals of the day with their count and sum.
class InputOuputMoneyTable : public ClosingSummaryTable {
    Q_OBJECT
public:
    explicit InputOuputMoneyTable(QWidget* parent = nullptr);
    void render(const ClosingProcessState& state) override;
};

// The till's reconciliation: the expected cash (the float and the cash sales
// less the withdrawals) beside the counted cash, and their difference.
class GeneralInformationTable : public QFrame {
    Q_OBJECT
public:
    explicit GeneralInformationTable(QWidget* parent = nullptr);
    void render(const ClosingProcessState& state);
    // Rows of `height` (40 where the window leaves room for it).
    void setRowHeight(int height);

    // The amount texts of rows ① to ⑥, then the missing amount.
    QStringList amounts() const;
    QLabel* missingAmount() const;

private:
    QList<StyledLabel*> amounts_;
    std::vector<QWidget*> sized_;
};

}  // namespace pos
