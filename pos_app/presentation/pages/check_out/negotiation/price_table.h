#pragma once

#include <cstdint>
#include <vector>

#include <QString>
#include <QTableWidget>

namespace pos {

// The negotiation form's table of prices: a label and an amount in yen per
// row, both centred, lines between all cells, no header, nothing selectable.
class PriceTable : public QTableWidget {
    Q_OBJECT
public:
    struct Row {
        QString label;
        int64_t price = 0;
    };

    explicit PriceTable(const std::vector<Row>& rows, QWidget* parent = nullptr);

    // The amount as shown: grouped digits, a blank and "Yen".
    static QString priceText(int64_t price);
    QString labelAt(int row) const;
    QString priceAt(int row) const;
};

}  // namespace pos
