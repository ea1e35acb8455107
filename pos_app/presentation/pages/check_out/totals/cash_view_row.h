#pragma once

#include <cstdint>

#include <QColor>
#include <QWidget>

class QLabel;

namespace pos {

class StyledLabel;

// One figure of the totals panel: a coloured label cell, the value grouped
// by thousands and right-aligned in a light box, and its unit.
class CashViewRow : public QWidget {
    Q_OBJECT
public:
    CashViewRow(const QString& label, const QColor& labelColor, double labelSize, const QString& unit,
                QWidget* parent = nullptr);

    // Rewrites the value only when it changed.
    void setValue(int64_t value);
    QString valueText() const;
    QString label() const;
    QColor labelColor() const { return labelColor_; }
    // How often the value was rewritten, for the tests.
    int redraws() const { return redraws_; }

private:
    QColor labelColor_;
    StyledLabel* label_;
    StyledLabel* value_;
    int64_t shown_ = 0;
    bool hasValue_ = false;
    int redraws_ = 0;
};

}  // namespace pos
