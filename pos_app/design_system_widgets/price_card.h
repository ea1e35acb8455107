#pragma once

#include <cstdint>

#include <QWidget>

namespace pos {

// A read-only price: the amount in grouped digits followed by "¥", in an outlined
// box whose label stands on its top edge.
class PriceCard : public QWidget {
    Q_OBJECT
public:
    PriceCard(const QString& label, int64_t amount, QWidget* parent = nullptr);

    void setAmount(int64_t amount);
    int64_t amount() const { return amount_; }
    QString label() const { return label_; }
    // The text of the field: "1,234,567".
    QString valueText() const;
    QString suffixText() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString label_;
    int64_t amount_;
};

}  // namespace pos
