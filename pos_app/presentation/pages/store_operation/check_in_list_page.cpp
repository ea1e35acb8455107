/*
 * Shows the register's peripherals with a tick or a cross each and leads on to the main menu. The
 * cubit checks them, and render turns each of its states into page numbers of two nested stacks
 * and a fresh set of rows. The outer stack holds the checklist and the synchronizing message; the
 * inner one, within the checklist, holds a spinner and the rows. The queries read those same page
 * numbers, so the order in which the pages are added matters. The first check starts once, after
 * the page is first shown.
 */
#include "presentation/pages/store_operation/check_in_list_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "design_system_widgets/app_assets.h"
#include "design_system_widgets/buttons/custom_button.h"
#include "design_system_widgets/dialogs/dialog_button_row.h"
#include "design_system_widgets/dialogs/placeholders.h"
#include "design_system_widgets/progress_spinner.h"
#include "design_system_widgets/styled_label.h"
#include "design_system_widgets/title_widgets.h"
#include "design_system_widgets/widget_support.h"
#include "generated/s.h"
#include "presentation/navigator/navigator.h"
#include "presentation/navigator/route_names.h"
#include "presentation/pages/store_operation/opening_process_app_bar.h"
#include "presentation/pages/store_operation/store_day_scope.h"
#include "utils/notification/overlay_support.h"
#include "utils/qt_text.h"
#include "utils/theme/app_colors.h"
#include "utils/theme/app_theme.h"
#include "utils/theme/text_style.h"
#include "utils/theme/theme_colors.h"

namespace pos {
namespace {

constexpr int kMarkSide = 30;

TextStyle rowStyle() {
    return TextStyles::textStyles(AppTheme::current()).bodyMedium.withSize(22).withWeight(400).withColor(Qt::black);
}

// Keeps the child, and the optional widget under it, in the middle of whatever height the host
// gets. The host has no parent yet; the stack it is added to takes it over.
QWidget* centred(QWidget* child, QWidget* below = nullptr) {
    auto* host = new QWidget;
    auto* layout = new QVBoxLayout(host);
    layout->addStretch();
    layout->addWidget(child, 0, Qt::AlignHCenter);
    if (below) layout->addWidget(below, 0, Qt::AlignHCenter);
    layout->addStretch();
    return host;
}

}  // namespace

CustomCheckInItemWidget::CustomCheckInItemWidget(CircleState mark, const QString& label, int index, QWidget* parent)
    : QWidget(parent), mark_(mark), index_(index) {
    auto* icon = new QLabel;
    icon->setFixedSize(kMarkSide, kMarkSide);
    icon->setAlignment(Qt::AlignCenter);
    icon->setStyleSheet(QStringLiteral("border: 1px solid #777777;"));
    // The mark is two-valued: whatever is not a success gets the cross.
    const char* asset = mark == CircleState::success ? AppAssets::icTickV : AppAssets::icTickX;
    // 22 x 22 pixels centred in the 30 x 30 frame leaves 4 on each side, the 1-pixel border
    // included.
    icon->setPixmap(AppAssets::svgPixmap(QString::fromLatin1(asset), QSize(kMarkSide - 8, kMarkSide - 8)));
    label_ = new StyledLabel(label, rowStyle());

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(24, 12, 24, 12);
    layout->setSpacing(24);
    layout->addWidget(icon);
    layout->addWidget(label_, 1);
}

QString CustomCheckInItemWidget::label() const { return label_->text(); }

QString CustomCheckInItemWidget::labelOf(const PeripheralDto& peripheral) {
    const std::string name = peripheral.nameRM.value_or("");
    // An empty name counts as a missing one: with the name "" and the maker "M1" the row reads
    // "M1".
    if (!name.empty()) return text(name);
    return text(peripheral.manufacturerRM.value_or(""));
}

void CustomCheckInItemWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRgb background = index_ % 2 == 1 ? AppColors::white : AppColors::paleGrey;
    painter.fillRect(rect(), QColor::fromRgba(background));
    painter.setPen(QPen(QColor::fromRgba(AppColors::divider), 1));
    // Drawn on the last pixel row inside the widget: a row 54 high has its divider at y = 53, and
    // at 54 it would be clipped away.
    painter.drawLine(0, height() - 1, width(), height() - 1);
}

CheckInListPage::CheckInListPage(const StoreDayScope& scope, QWidget* parent) : QWidget(parent) {
    // Detection test-prints and waits: it runs beside the store worker, never on it.
    cubit_ = std::make_unique<CheckInListCubit>(
        CheckInListCubit::Services{scope.appBarServices.registers, scope.peripherals}, scope.callsFor(this),
        scope.deviceCallsFor(this));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(AppColors::white));
    setPalette(palette);
    const S& s = S::current();

    box_ = new QStackedWidget;
    box_->setFrameStyle(QFrame::Box | QFrame::Plain);
    // Page 0 is the spinner and page 1 the rows. A stack shows its first page at the start, so the
    // spinner is there before any state has arrived.
    box_->addWidget(centred(new ProgressSpinner));
    rowsHost_ = new QWidget;
    rowsLayout_ = new QVBoxLayout(rowsHost_);
    rowsLayout_->setContentsMargins(1, 1, 1, 1);
    rowsLayout_->setSpacing(0);
    // Stays behind the rows, which render inserts ahead of it, so a short list gathers at the top.
    rowsLayout_->addStretch();
    box_->addWidget(scrollingContent(rowsHost_));

    CustomButtonParams reDo;
    reDo.label = text(s.openingProcess_checklist_error_reDo());
    reDo.iconAsset = QString::fromLatin1(AppAssets::icReload);
    reDo.iconAlignment = IconAlignment::end;
    reDo.onPressed = [this] { cubit_->reCheckPeripheral(); };
    reDo_ = new CustomButton(std::move(reDo));

    CustomButtonParams next;
    next.label = text(s.continue_btn());
    next.iconAsset = QString::fromLatin1(AppAssets::icConfigStore);
    next.iconAlignment = IconAlignment::end;
    next.backgroundColor = QColor::fromRgba(AppColors::orange);
    next.foregroundColor = Qt::white;
    next.onPressed = [this] { goOn(); };
    continue_ = new CustomButton(std::move(next));

    auto* buttons = new DialogButtonRow(reDo_, continue_);

    auto* list = new QWidget;
    auto* listLayout = new QVBoxLayout(list);
    listLayout->setContentsMargins(70, 24, 70, 24);
    listLayout->setSpacing(24);
    listLayout->addWidget(TitleWidgets::titleBand(text(s.openingProcess_checklist_title())));
    listLayout->addWidget(box_, 1);
    listLayout->addWidget(buttons);

    auto* message = new StyledLabel(text(s.openingProcess_synchronizing_data()), rowStyle());
    body_ = new QStackedWidget;
    // Page 0 is the checklist and page 1, added next, the synchronizing message; render switches
    // between them by number.
    body_->addWidget(list);
    body_->addWidget(centred(new ProgressSpinner, message));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Without a home cubit the bar builds its content once, and the last argument leaves the user
    // name out.
    layout->addWidget(new OpeningProcessAppBar(scope.appBarServices, scope.worker, scope.clock, nullptr, false));
    layout->addWidget(body_, 1);

    subscription_ = cubit_->listen([this](const CheckInListState& state) { render(state); });
}

// Ends the subscription while the stacks and rows that render writes to still exist.
CheckInListPage::~CheckInListPage() { subscription_.cancel(); }

void CheckInListPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Coming back into view does not repeat the check; the user asks for that with the re-do
    // button.
    if (started_) return;
    started_ = true;
    // Right after this frame, as the list first shows.
    QTimer::singleShot(0, this, [this] {
        cubit_->getDataPos();
        cubit_->checkPeripheral();
    });
}

QList<CustomCheckInItemWidget*> CheckInListPage::rows() const {
    // During a new check the old rows still exist behind the spinner, so the page number decides,
    // not the children.
    if (box_->currentIndex() != 1) return {};
    // Children come in the order they were made, which is also their order on screen.
    return rowsHost_->findChildren<CustomCheckInItemWidget*>(QString(), Qt::FindDirectChildrenOnly);
}

// Both stacks are asked, because the inner one may stand at its spinner while the outer one hides
// it.
bool CheckInListPage::showsSpinner() const { return body_->currentIndex() == 0 && box_->currentIndex() == 0; }

bool CheckInListPage::showsSynchronizing() const { return body_->currentIndex() == 1; }

void CheckInListPage::render(const CheckInListState& state) {
    body_->setCurrentIndex(state.isSyncData ? 1 : 0);
    box_->setCurrentIndex(state.isLoading ? 0 : 1);
    // Rows of the last check are left alone until the new result is there to replace them.
    if (state.isLoading) return;
    for (auto* row : rowsHost_->findChildren<CustomCheckInItemWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        rowsLayout_->removeWidget(row);
        // Deleted at once: with a deferred delete the old rows would still be children, and rows
        // would return them with the new ones. The loop runs over a list of its own, so deleting
        // does not disturb it.
        delete row;
    }
    // Counts the place in the layout and the background colour alike: three devices take 0, 1 and
    // 2, and the stretch moves to 3.
    int index = 0;
    for (const auto& [peripheral, status] : state.connectionStatus) {
        const CircleState mark = status == Status::success ? CircleState::success : CircleState::fail;
        rowsLayout_->insertWidget(
            index, new CustomCheckInItemWidget(mark, CustomCheckInItemWidget::labelOf(peripheral), index, rowsHost_));
        ++index;
    }
}

void CheckInListPage::goOn() {
    // A second press while the data is being synchronized would start the work and the change of
    // page again.
    if (cubit_->state().isSyncData) return;
    cubit_->syncData();
    // The handle is a local, so it can still be dismissed below if replacing the page has
    // destroyed it. Without a navigator the page stays and the overlay still comes down.
    const OverlaySupport loading = showOverlay([] { return new LoadingIndicator; }, this);
    // The menu takes the list's place: pages opened from it return to it.
    if (Navigator* navigator = Navigator::of(this))
        navigator->pushReplacement(QString::fromLatin1(routes::mainMenuPage));
    loading.dismiss();
}

}  // namespace pos
