/*
 * Shows search results page by page under a text field. A changed term waits for the debounce
 * timer, then startTerm() clears the list and fetch() asks requestPage() for page 0; the answer
 * comes back through pageLoaded() or pageFailed() with the request number it was asked under.
 * Reaching the end of the list calls fetch() again. nextPage_, loading_ and lastError_ together
 * decide whether another page may be asked for, and a stack shows one of four displays.
 */
#include "design_system_widgets/paged_search_list.h"

#include <string>

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "design_system_widgets/buttons/custom_button.h"
#include "design_system_widgets/dialogs/placeholders.h"
#include "design_system_widgets/first_frame_log.h"
#include "design_system_widgets/progress_spinner.h"
#include "design_system_widgets/styled_label.h"
#include "design_system_widgets/text_fields/app_text_form_field.h"
#include "design_system_widgets/widget_support.h"
#include "platform/debug_log.h"
#include "utils/theme/app_colors.h"
#include "utils/theme/app_theme.h"
#include "utils/theme/text_style.h"
#include "utils/theme/theme_colors.h"

namespace pos {
namespace {

constexpr int kSearchHeight = 56;
constexpr const char* kRefreshIcon = "assets/icons/ic_reload.svg";

// One row of the list: what the item's builder made, and a tap that picks it.
class PickableRow : public QWidget {
public:
    PickableRow(QWidget* content, std::function<void()> onTap) : onTap_(std::move(onTap)) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        // The layout makes the content a child of the row, so deleting the row deletes it too.
        layout->addWidget(content);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        // The release must still lie inside the row, so a press that slides off picks nothing.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) onTap_();
    }

private:
    std::function<void()> onTap_;
};

// The host comes back without a parent and owns the child through its layout.
QWidget* centred(QWidget* child) {
    auto* host = new QWidget;
    auto* layout = new QVBoxLayout(host);
    layout->addStretch();
    layout->addWidget(child, 0, Qt::AlignHCenter);
    layout->addStretch();
    return host;
}

}  // namespace

FirstPageErrorIndicator::FirstPageErrorIndicator(const std::optional<QString>& error, std::function<void()> onTryAgain,
                                                 QWidget* parent)
    : QWidget(parent) {
    const ThemeData& theme = AppTheme::current();
    const TextStyles styles = TextStyles::textStyles(theme);
    auto* heading = new StyledLabel(QString::fromLatin1(title), styles.titleLarge);
    heading->setAlignment(Qt::AlignCenter);
    message_ = new QLabel(messageOf(error));
    message_->setAlignment(Qt::AlignCenter);
    message_->setWordWrap(true);

    CustomButtonParams params;
    params.label = QString::fromLatin1(tryAgain);
    params.iconAsset = QString::fromLatin1(kRefreshIcon);
    params.iconAlignment = IconAlignment::start;
    params.foregroundColor = Qt::white;
    params.textStyle = styles.bodyMedium.withSize(16).withColor(Qt::white);
    params.onPressed = std::move(onTryAgain);
    button_ = new CustomButton(std::move(params));
    button_->setFixedHeight(50);
    button_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(0);
    layout->addStretch();
    layout->addWidget(heading);
    layout->addSpacing(16);
    layout->addWidget(message_);
    layout->addSpacing(48);
    layout->addWidget(button_);
    layout->addStretch();
}

// "No connection" becomes "No connection." with the advice on the next line. Only a missing error
// is replaced by the unknown-error text; an empty string is kept.
QString FirstPageErrorIndicator::messageOf(const std::optional<QString>& error) {
    return error.value_or(QString::fromLatin1(unknownError)) + QStringLiteral(".\nPlease try again later.");
}

QString FirstPageErrorIndicator::message() const { return message_->text(); }

PagedSearchListBase::PagedSearchListBase(Settings settings, QWidget* parent)
    : QWidget(parent), settings_(std::move(settings)) {
    debugLog()->info("initState\u3000term: {}", settings_.term.toStdString());
    AppTextFormFieldParams field;
    field.initialValue = settings_.term;
    field.autoFocus = true;
    field.maxLines = 1;
    field.onChanged = [this](const QString& text) { termChanged(text); };
    search_ = new AppTextFormField(std::move(field));
    search_->setFixedHeight(kSearchHeight);

    rowsHost_ = new QWidget;
    rowsHost_->setAutoFillBackground(true);
    rowsLayout_ = new QVBoxLayout(rowsHost_);
    rowsLayout_->setContentsMargins(0, 0, 0, 0);
    rowsLayout_->setSpacing(0);
    moreSpinner_ = centred(new ProgressSpinner);
    moreSpinner_->hide();
    moreError_ = new QWidget;
    auto* moreErrorLayout = new QHBoxLayout(moreError_);
    moreErrorText_ = new QLabel;
    moreErrorText_->setWordWrap(true);
    CustomButtonParams again;
    again.label = QString::fromLatin1(FirstPageErrorIndicator::tryAgain);
    again.foregroundColor = Qt::white;
    // A failed page leaves nextPage_ as it was, so this asks for the same page again.
    again.onPressed = [this] { fetch(); };
    moreErrorLayout->addWidget(moreErrorText_, 1);
    moreErrorLayout->addWidget(new CustomButton(std::move(again)));
    moreError_->hide();
    // Rows are inserted ahead of these three items, so the layout index of a row is its row
    // number. rowAt(), startTerm() and pageLoaded() rely on that; nothing else may be put before
    // the rows.
    rowsLayout_->addWidget(moreSpinner_);
    rowsLayout_->addWidget(moreError_);
    rowsLayout_->addStretch();

    scroll_ = scrollingContent(rowsHost_);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { loadMoreAtEnd(); });
    // The range changes when rows are added or the view is resized, which can bring the end into
    // sight without any scrolling.
    connect(scroll_->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { loadMoreAtEnd(); });

    auto* empty = new StyledLabel(settings_.emptyText, TextStyles::textStyles(AppTheme::current()).bodyLarge);
    errorHost_ = new QWidget;
    auto* errorLayout = new QVBoxLayout(errorHost_);
    errorLayout->setContentsMargins(0, 0, 0, 0);

    stack_ = new QStackedWidget;
    // The order of these four must match the values of Display, which showDisplay() uses as stack
    // indexes.
    stack_->addWidget(new LoadingIndicator);
    stack_->addWidget(scroll_);
    stack_->addWidget(centred(empty));
    stack_->addWidget(errorHost_);

    auto* surface = new QFrame;
    surface->setObjectName(QStringLiteral("pagedListSurface"));
    // The selector names this one frame, so the border and background do not spread to the widgets
    // inside it.
    surface->setStyleSheet(QStringLiteral("#pagedListSurface { background: white; border: 1px solid #d0d0d0; }"));
    auto* surfaceLayout = new QVBoxLayout(surface);
    surfaceLayout->setContentsMargins(1, 1, 1, 1);
    surfaceLayout->addWidget(stack_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(search_);
    layout->addWidget(surface, 1);
    setFixedHeight(settings_.height);

    // The debounce runs on this loop's timer: only a term left alone that
    // long is searched, the seed term included.
    debounce_.setSingleShot(true);
    debounce_.setInterval(settings_.debounceMs);
    connect(&debounce_, &QTimer::timeout, this, [this] { startTerm(pending_); });
    pending_ = settings_.term;
    // The first search waits for the timer as well, so requestPage() is not called before the
    // constructor has returned.
    debounce_.start();
}

int PagedSearchListBase::rowCount() const { return rows_; }

// Returns the row's clickable wrapper, not the widget made by buildRow(); null for an index out of
// range.
QWidget* PagedSearchListBase::rowAt(int index) const {
    if (index < 0 || index >= rows_) return nullptr;
    return rowsLayout_->itemAt(index)->widget();
}

void PagedSearchListBase::termChanged(const QString& text) {
    debugLog()->info("onChanged {}", text.toStdString());
    pending_ = text;
    // Starting a running timer restarts it: with an interval of 300 ms, changes at 0, 100 and 250
    // lead to one search at 550.
    debounce_.start();
}

void PagedSearchListBase::startTerm(const QString& term) {
    term_ = term;
    ++request_;  // the answers of the old term are dropped
    // takeAt() hands the item over without its widget being deleted, so both are deleted here.
    // Going backwards keeps the lower indexes valid.
    for (int i = rows_ - 1; i >= 0; --i) {
        QLayoutItem* item = rowsLayout_->takeAt(i);
        delete item->widget();
        delete item;
    }
    rows_ = 0;
    dropItems();
    nextPage_ = 0;
    lastError_.reset();
    // The dropped answer of an old request never resets this flag, and fetch() would return at
    // once if it stayed set.
    loading_ = false;
    moreError_->hide();
    scroll_->verticalScrollBar()->setValue(0);
    showDisplay(Display::waiting);
    fetch();
}

void PagedSearchListBase::fetch() {
    // Tests whether there is a page number, not its value, so page 0 passes; it is empty once the
    // last page has come.
    if (!nextPage_ || loading_) return;
    loading_ = true;
    lastError_.reset();
    moreError_->hide();
    if (rows_ > 0) moreSpinner_->show();
    if (rows_ == 0) showDisplay(Display::waiting);
    // Called last, when the flags and the display are already set, so that even an immediate
    // answer finds them ready.
    requestPage(request_, term_, *nextPage_);
}

// Appends `count` rows. Indexes run on over the whole list: with 20 rows present, a page of 20
// builds rows 20 to 39.
void PagedSearchListBase::pageLoaded(int request, int count) {
    if (!isCurrent(request)) return;
    loading_ = false;
    moreSpinner_->hide();
    for (int i = rows_; i < rows_ + count; ++i) {
        auto* row = new PickableRow(buildRow(i), [this, i] { pick(i); });
        rowsLayout_->insertWidget(i, row);
    }
    rows_ += count;
    // A full page may have another behind it, a shorter one is the last. With a page size of 20,
    // 20 rows lead to one more request and 7 end the list; if that extra page is empty, the rows
    // stay on display.
    nextPage_ = count >= settings_.pageSize ? std::optional<int>(*nextPage_ + 1) : std::nullopt;
    showDisplay(rows_ == 0 ? Display::empty : Display::list);
    debugLog()->info("paged list: {} rows", rows_);
    logFirstFrame(this, "paged list: " + std::to_string(rows_) + " rows drawn");
    // Delayed until control returns to the event loop, since the scroll range does not cover the
    // new rows yet.
    QTimer::singleShot(0, this, [this] { loadMoreAtEnd(); });
}

void PagedSearchListBase::pageFailed(int request, const QString& error) {
    if (!isCurrent(request)) return;
    loading_ = false;
    // While this is set, loadMoreAtEnd() asks for nothing, so a failing page is not requested over
    // and over; a retry or a new term clears it.
    lastError_ = error;
    moreSpinner_->hide();
    // Rows already loaded stay visible, with the error below them; only a failure of the first
    // page takes over the whole display.
    if (rows_ > 0) {
        moreErrorText_->setText(error);
        moreError_->show();
        return;
    }
    // The former indicator goes first, so that errorHost_ never holds two.
    delete firstPageError_;
    firstPageError_ = new FirstPageErrorIndicator(error, [this] { fetch(); });
    errorHost_->layout()->addWidget(firstPageError_);
    showDisplay(Display::firstPageError);
}

void PagedSearchListBase::showDisplay(Display display) {
    display_ = display;
    stack_->setCurrentIndex(static_cast<int>(display));
}

// Rows 300 high in a viewport of 400 cannot scroll, so the next page is fetched at once, and this
// repeats after each page until the rows fill the view or the pages end.
void PagedSearchListBase::loadMoreAtEnd() {
    if (display_ != Display::list || lastError_) return;
    const QScrollBar* bar = scroll_->verticalScrollBar();
    // A list too short to scroll has its end in sight once it is laid out.
    const bool atEnd = bar->maximum() > 0
                           ? bar->value() >= bar->maximum()
                           : isVisible() && rowsHost_->sizeHint().height() <= scroll_->viewport()->height();
    if (atEnd) fetch();
}

void PagedSearchListBase::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A taller view may now show the end; the check waits until the layout has settled.
    QTimer::singleShot(0, this, [this] { loadMoreAtEnd(); });
}

void PagedSearchListBase::pick(int index) {
    if (index < 0 || index >= rows_) return;
    picked(index);
}

}  // namespace pos
