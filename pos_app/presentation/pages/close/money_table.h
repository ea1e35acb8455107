#pragma once

#include <vector>

#include <QFrame>
#include <QWidget>

#include "application/store_operation/closing_process_cubit.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace pos {

// A row's quantity control: minus, the quantity field and plus. Text typed
// into the field becomes the count, or is refused and the field shows the
// count again: what is shown is what is counted.
class SelectQuantity : public QWidget {
    Q_OBJECT
public:
    SelectQuantity(ClosingProcessCubit& cubit, int index, QWidget* parent = nullptr);

    void render(const ClosingProcessState& state);
    QLineEdit* field() const { return field_; }
    QPushButton* minus() const { return minus_; }
    QPushButton* plus() const { return plus_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ClosingProcessCubit& cubit_;
    int index_;
    QLineEdit* field_;
    QPushButton* minus_;
    QPushButton* plus_;
};

// One denomination: its name, the quantity control, the row's total and a
// red "C" that empties the row.
class RowMoneyItem : public QFrame {
    Q_OBJECT
public:
    RowMoneyItem(ClosingProcessCubit& cubit, int index, QWidget* parent = nullptr);

    void render(const ClosingProcessState& state);
    SelectQuantity* quantity() const { return quantity_; }
    QString nameText() const;
    QString totalText() const;
    QPushButton* clearButton() const { return clear_; }

private:
    int index_;
    QLabel* name_;
    SelectQuantity* quantity_;
    QLabel* total_;
    QPushButton* clear_;
};

// The cash count: a header band and one row per denomination, 10,000 first.
class MoneyTable : public QFrame {
    Q_OBJECT
public:
    explicit MoneyTable(ClosingProcessCubit& cubit, QWidget* parent = nullptr);

    void render(const ClosingProcessState& state);
    RowMoneyItem* row(int i) const { return rows_.at(static_cast<std::size_t>(i)); }
    // Rows of `height`, at least as high as their quantity control (30).
    void setRowHeight(int height);

private:
    std::vector<RowMoneyItem*> rows_;
};

}  // namespace pos
