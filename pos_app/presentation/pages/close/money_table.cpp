/*
 * Shows the cash count as one row per denomination and turns clicks and typing into calls on the
 * ClosingProcessCubit. The way back is render, which passes the state from the table through each
 * row to its quantity control. The widgets keep no count of their own, only a row index and a
 * reference to the cubit, which therefore has to outlive their use of it. Nothing here subscribes
 * to the cubit, so the owner of the table calls render when the state changes.
 */
#include "presentation/pages/close/money_table.h"

#include <algorithm>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "design_system_widgets/text_fields/zero_replacing_input.h"
#include "domain/utils/currency.h"
#include "generated/s.h"
#include "utils/theme/app_colors.h"
#include "utils/theme/app_theme.h"
#include "utils/theme/text_style.h"
#include "utils/theme/theme_colors.h"

namespace pos {
namespace {

QString colour(QRgb value) { return AppColors::color(value).name(); }

QFont styleFont(double size, bool bold = false) {
    TextStyle style = TextStyles::textStyles(AppTheme::current()).bodyMedium.withSize(size);
    if (bold) style = FontWeights::bold(style);
    return style.font();
}

QPushButton* squareButton(const QString& label, const QString& background, const QString& foreground) {
    auto* button = new QPushButton(label);
    button->setFixedSize(30, 30);
    button->setFont(styleFont(16, true));
    // Without a focus policy of its own the button leaves the keyboard focus where it was, so
    // typing in a field can go on after a click.
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 4px; }")
                              .arg(background, foreground));
    return button;
}

QFrame* cellLine() {
    auto* frame = new QFrame;
    frame->setFixedWidth(1);
    frame->setStyleSheet(QStringLiteral("background: %1;").arg(colour(AppColors::divider)));
    return frame;
}

}  // namespace

SelectQuantity::SelectQuantity(ClosingProcessCubit& cubit, int index, QWidget* parent)
    : QWidget(parent), cubit_(cubit), index_(index) {
    setFixedHeight(30);
    minus_ = squareButton(QStringLiteral("−"), colour(AppColors::lightGrey), QStringLiteral("black"));
    plus_ = squareButton(QStringLiteral("+"), colour(AppColors::tertiary), QStringLiteral("black"));
    field_ = new QLineEdit(QStringLiteral("0"));
    field_->setObjectName(QStringLiteral("quantityField"));
    field_->setFixedSize(70, 30);
    field_->setAlignment(Qt::AlignCenter);
    field_->setMaxLength(3);
    field_->setFont(styleFont(16));
    field_->installEventFilter(this);
    replaceZeroWhenTyped(field_);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(minus_);
    layout->addWidget(field_);
    layout->addWidget(plus_);
    connect(minus_, &QPushButton::clicked, this, [this] { cubit_.decreaseQuantity(index_); });
    connect(plus_, &QPushButton::clicked, this, [this] { cubit_.increaseQuantity(index_); });
    // textEdited reports edits by the user and not setText, so the render inside this handler
    // cannot trigger it again. With textChanged, putting the count back would re-enter the cubit.
    connect(field_, &QLineEdit::textEdited, this, [this](const QString& text) {
        cubit_.typeQuantity(index_, text.toStdString());
        // Refused text goes: the field shows the count again.
        render(cubit_.state());
    });
}

// The cubit gets the row's index before the field handles the press. The base class returns false
// for the event, so it still reaches the field, which places its cursor as usual.
bool SelectQuantity::eventFilter(QObject* watched, QEvent* event) {
    if (watched == field_ && event->type() == QEvent::MouseButtonPress) cubit_.moveToNextTextField(index_);
    return QWidget::eventFilter(watched, event);
}

void SelectQuantity::render(const ClosingProcessState& state) {
    const QString text = QString::fromStdString(state.fieldText(index_));
    // setText moves the cursor to the end and drops the undo history even when the text is the
    // same. The comparison spares a user who is editing in the middle of the number, since render
    // runs after each edit.
    if (field_->text() != text) field_->setText(text);
    // The state holds one index and each row has its own, so at most one field is shown as
    // selected. Both styles keep a border of 1px, so the field's content does not shift when the
    // selection moves.
    const bool selected = state.index == index_;
    field_->setStyleSheet(
        selected
            ? QStringLiteral("QLineEdit { background: %1; color: white; border: 1px solid %1; padding: 0px; }")
                  .arg(colour(AppColors::primary))
            : QStringLiteral("QLineEdit { background: transparent; color: black; border: 1px solid %1; padding: 0px; }")
                  .arg(colour(AppColors::divider)));
}

// The index has to lie within the state's rows, as at() throws otherwise. The name is read once
// here and render leaves it alone; the total stays empty until the first render.
RowMoneyItem::RowMoneyItem(ClosingProcessCubit& cubit, int index, QWidget* parent) : QFrame(parent), index_(index) {
    setFixedHeight(44);
    name_ = new QLabel(QString::fromStdString(cubit.state().rows.at(static_cast<std::size_t>(index)).label()));
    name_->setFont(styleFont(18, true));
    name_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    quantity_ = new SelectQuantity(cubit, index);
    total_ = new QLabel;
    total_->setFont(styleFont(16));
    total_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    clear_ = squareButton(QStringLiteral("C"), colour(AppColors::red), QStringLiteral("white"));
    // Capturing the reference binds to the cubit itself and not to the constructor's parameter, so
    // it holds after the constructor returns, for as long as the cubit lives. The index is copied.
    connect(clear_, &QPushButton::clicked, this, [&cubit, index] { cubit.deleteItem(index); });
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 0, 8, 0);
    layout->setSpacing(8);
    layout->addWidget(name_, 2);
    layout->addWidget(cellLine());
    layout->addWidget(quantity_, 0, Qt::AlignCenter);
    layout->addWidget(cellLine());
    layout->addWidget(total_, 2);
    layout->addWidget(clear_);
    setObjectName(QStringLiteral("moneyRow"));
    setStyleSheet(QStringLiteral("QFrame#moneyRow { border-bottom: 1px solid %1; background: white; }")
                      .arg(colour(AppColors::divider)));
}

void RowMoneyItem::render(const ClosingProcessState& state) {
    total_->setText(QString::fromStdString(
        FormatCurrency::formatCurrency(state.rows.at(static_cast<std::size_t>(index_)).total())));
    quantity_->render(state);
}

QString RowMoneyItem::nameText() const { return name_->text(); }

QString RowMoneyItem::totalText() const { return total_->text(); }

MoneyTable::MoneyTable(ClosingProcessCubit& cubit, QWidget* parent) : QFrame(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* header = new QWidget;
    header->setFixedHeight(40);
    header->setAutoFillBackground(true);
    header->setStyleSheet(QStringLiteral("background: %1;").arg(colour(AppColors::primary)));
    auto* headerLayout = new QHBoxLayout(header);
    const S& s = S::current();
    for (const std::string& title : {s.money(), s.quantity(), s.total_amount()}) {
        auto* label = new QLabel(QString::fromStdString(title));
        label->setFont(styleFont(16, true));
        label->setStyleSheet(QStringLiteral("color: white;"));
        label->setAlignment(Qt::AlignCenter);
        headerLayout->addWidget(label, 1);
    }
    layout->addWidget(header);
    // The loop counter is both the place of the row in the layout and its index in the state, so
    // the order of the state's rows is the order on screen.
    for (int i = 0; i < ClosingProcessState::kRows; ++i) {
        rows_.push_back(new RowMoneyItem(cubit, i));
        layout->addWidget(rows_.back());
    }
    // The rows have no totals yet at this point, so a first render fills them before the table is
    // shown.
    render(cubit.state());
}

void MoneyTable::render(const ClosingProcessState& state) {
    for (RowMoneyItem* row : rows_) row->render(state);
}

}  // namespace pos

namespace pos {

// The quantity control and its buttons are fixed at 30, so a lower row would cut them off: a
// height of 20 becomes 30, while 36 stays 36. The header keeps its own 40.
void MoneyTable::setRowHeight(int height) {
    for (RowMoneyItem* row : rows_) row->setFixedHeight(std::max(height, 30));
}

}  // namespace pos
