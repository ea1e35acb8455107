#include "presentation/pages/check_out/totals/cash_view_row.h"

#include <QFontMetrics>
#include <QHBoxLayout>

#include "design_system_widgets/styled_label.h"
#include "domain/utils/currency.h"
#include "utils/theme/app_colors.h"

namespace pos {
namespace {

TextStyle textStyle(double size, int weight, const QColor& color) {
    TextStyle text;
    text.size = size;
    text.weight = weight;
    text.letterSpacing = 0.5;
    text.color = color;
    return text;
}

// A label on a filled box.
void fill(QLabel* label, const QColor& color) {
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, color);
    label->setPalette(palette);
}

// The value's light box. The row's layout alone sizes it and the label fills
// it at a fixed size, so a new value only redraws the box: a label whose size
// is fixed does not ask the page to be laid out again when its text changes.
class FigureBox final : public QWidget {
public:
    explicit FigureBox(QLabel* value) : value_(value) {
        value_->setParent(this);
        // As the label would ask for with a one-digit value, whatever it shows later.
        const QFontMetrics metrics(value_->font());
        const QMargins margins = value_->contentsMargins();
        hint_ = QSize(metrics.horizontalAdvance(QLatin1Char('0')) + margins.left() + margins.right(),
                      metrics.height() + margins.top() + margins.bottom());
    }

    QSize sizeHint() const override { return hint_; }
    QSize minimumSizeHint() const override { return hint_; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        value_->setFixedSize(size());
    }

private:
    QLabel* value_;
    QSize hint_;
};

}  // namespace

CashViewRow::CashViewRow(const QString& label, const QColor& labelColor, double labelSize, const QString& unit,
                         QWidget* parent)
    : QWidget(parent), labelColor_(labelColor) {
    label_ = new StyledLabel(label, textStyle(labelSize, 700, Qt::white));
    label_->setAlignment(Qt::AlignCenter);
    label_->setWordWrap(true);
    fill(label_, labelColor_);

    value_ = new StyledLabel(QString(), textStyle(22, 700, Qt::black));
    value_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    value_->setContentsMargins(8, 0, 8, 0);
    fill(value_, AppColors::color(AppColors::paleGrey));

    auto* unitLabel = new StyledLabel(unit, textStyle(16, 600, Qt::black));
    unitLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(8);
    row->addWidget(label_, 9);
    row->addWidget(new FigureBox(value_), 9);
    row->addWidget(unitLabel, 2);
    setValue(0);
}

void CashViewRow::setValue(int64_t value) {
    if (hasValue_ && value == shown_) return;
    hasValue_ = true;
    shown_ = value;
    ++redraws_;
    value_->setText(QString::fromStdString(FormatMoneyInt::formatMoney(value)));
}

QString CashViewRow::valueText() const { return value_->text(); }

QString CashViewRow::label() const { return label_->text(); }

}  // namespace pos
