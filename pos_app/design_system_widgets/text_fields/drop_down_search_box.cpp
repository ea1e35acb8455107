/*
 * Shows a titled box with the chosen label and opens a list under it to choose from. Opening the
 * popup or typing in its search field asks for candidates through `requestCandidates`;
 * `showCandidates` fills the list, and a chosen row or a cleared choice goes out through `picked`.
 * This code handles labels and row numbers only, so the box changes when `showSelection` is
 * called, not by the tap on a row itself.
 */
#include "design_system_widgets/text_fields/drop_down_search_box.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "design_system_widgets/app_assets.h"
#include "design_system_widgets/styled_label.h"
#include "design_system_widgets/text_fields/input_box.h"
#include "utils/theme/app_theme.h"
#include "utils/theme/theme_colors.h"

namespace pos {
namespace {

QToolButton* iconButton(const char* asset, QWidget* owner) {
    auto* button = new QToolButton;
    // The pixmap is drawn for the owner's pixel ratio, since the new button has no parent yet.
    button->setIcon(QIcon(AppAssets::svgPixmap(asset, QSize(24, 24), Qt::black, owner->devicePixelRatioF())));
    button->setIconSize(QSize(24, 24));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    return button;
}

}  // namespace

DropDownSearchBoxBase::DropDownSearchBoxBase(const QString& title, const QString& hint, DropDownPopupSettings settings,
                                             QWidget* parent)
    : QWidget(parent), hint_(hint), settings_(settings) {
    const ThemeData& theme = AppTheme::current();
    const TextStyles styles = TextStyles::textStyles(theme);
    auto* titleLabel = new StyledLabel(title, styles.titleMedium.withColor(theme.colorScheme.primary));

    auto* box = new InputBox;
    // A press on the label is ignored by it and goes on to the box, where the filter sees it; the
    // two buttons keep theirs.
    box->installEventFilter(this);
    field_ = new QLabel;
    field_->setFont(styles.titleMedium.font());
    clearButton_ = iconButton(AppAssets::icClose, this);
    arrowButton_ = iconButton(AppAssets::icArrowDown, this);
    connect(clearButton_, &QToolButton::clicked, this, &DropDownSearchBoxBase::clearSelection);
    connect(arrowButton_, &QToolButton::clicked, this, &DropDownSearchBoxBase::openPopup);
    auto* boxLayout = new QHBoxLayout(box);
    boxLayout->setContentsMargins(16, 8, 8, 8);
    boxLayout->addWidget(field_, 1);
    boxLayout->addWidget(clearButton_);
    boxLayout->addWidget(arrowButton_);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(titleLabel, 1);
    layout->addWidget(box, 4);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    // A Qt::Popup window closes by itself on a press outside it; as a child it is deleted with
    // this widget.
    popup_ = new QWidget(this, Qt::Popup);
    popupSearch_ = new QLineEdit;
    popupSearch_->setVisible(settings_.showSearchBox);
    popupList_ = new QListWidget;
    auto* popupLayout = new QVBoxLayout(popup_);
    popupLayout->setContentsMargins(4, 4, 4, 4);
    popupLayout->addWidget(popupSearch_);
    popupLayout->addWidget(popupList_);
    connect(popupSearch_, &QLineEdit::textChanged, this, [this](const QString& text) { requestCandidates(text); });
    connect(popupList_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { pick(popupList_->row(item)); });
    connect(popupList_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { pick(popupList_->row(item)); });

    showSelection(std::nullopt);
}

QString DropDownSearchBoxBase::shownText() const { return field_->text(); }

void DropDownSearchBoxBase::openPopup() {
    // `clear()` signals only when there was text, so the request below is what fills the list when
    // the search field was already empty.
    popupSearch_->clear();
    requestCandidates(QString());
    const QWidget* box = field_->parentWidget();
    // The popup is a window, so it needs screen coordinates: a box 400 wide and 48 high at (100,
    // 200) puts it at (100, 248), 400 wide.
    popup_->setGeometry(QRect(box->mapToGlobal(QPoint(0, box->height())), QSize(box->width(), settings_.maxHeight)));
    popup_->show();
    if (settings_.showSearchBox) popupSearch_->setFocus();
}

void DropDownSearchBoxBase::clearSelection() { picked(std::nullopt); }

void DropDownSearchBoxBase::pick(int row) {
    popup_->hide();
    // The row counts in the order of the last `showCandidates` list, so that order must match the
    // candidates it was made from.
    picked(row);
}

void DropDownSearchBoxBase::showCandidates(const QStringList& labels) {
    popupList_->clear();
    popupList_->addItems(labels);
}

void DropDownSearchBoxBase::showSelection(const std::optional<QString>& label) {
    field_->setText(label.value_or(hint_));
    QPalette palette = field_->palette();
    palette.setColor(QPalette::WindowText, label ? QColor(Qt::black) : QColor::fromRgba(0x66000000));
    field_->setPalette(palette);
    // One button shows at a time; with a choice made, a tap on the box still opens the popup.
    clearButton_->setVisible(label.has_value());
    arrowButton_->setVisible(!label.has_value());
}

bool DropDownSearchBoxBase::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress && watched == field_->parentWidget()) {
        openPopup();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace pos
