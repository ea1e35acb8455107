/*
 * Lists the detected devices as rows that can be ticked and passes each tick to the owner's
 * callbacks. The cubit reports states, and render turns each phase into one of three stacked
 * pages: spinner, failure message or rows. A changed detection number clears the rows, and they
 * are built once per detection, so ticks survive a repeated report. The base constructor leaves
 * the section empty; the derived form calls bodyWidget, which builds it, starts listening and then
 * asks for the first detection.
 */
#include "presentation/pages/config_store_info/list_devices.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <chrono>
#include <functional>
#include <memory>

#include "design_system_widgets/dialogs/placeholders.h"
#include "design_system_widgets/progress_spinner.h"
#include "design_system_widgets/require_widget.h"
#include "design_system_widgets/styled_label.h"
#include "design_system_widgets/widget_support.h"
#include "generated/s.h"
#include "presentation/pages/config_store_info/list_store_text_field.h"
#include "utils/theme/app_theme.h"
#include "utils/theme/theme_colors.h"

namespace pos {
namespace {

constexpr int kRowHeight = 56;
constexpr int kBox = 22;

}  // namespace

DeviceRow::DeviceRow(PeripheralDto device, int index, const TextStyle& titleStyle, std::function<void(bool)> toggled,
                     QWidget* parent)
    : QWidget(parent), device_(std::move(device)), index_(index), toggled_(std::move(toggled)) {
    setFixedHeight(kRowHeight);
    setCursor(Qt::PointingHandCursor);
    title_ = new StyledLabel(titleOf(device_), titleStyle);
    // Names come from the devices, so any markup in them is shown as written and not interpreted.
    title_->setTextFormat(Qt::PlainText);
    auto* layout = new QHBoxLayout(this);
    // The tick box is painted and not part of the layout, so the left margin keeps its place free:
    // 16 + 22 + 24 = 62 pixels. The single pixel at the bottom is for the divider.
    layout->setContentsMargins(16 + kBox + 24, 0, 16, 1);
    layout->addWidget(title_, 1);
}

// An empty name counts as absent, so the maker is used for it too.
QString DeviceRow::titleOf(const PeripheralDto& device) {
    const std::string name = device.nameRM.value_or("");
    if (!name.empty()) return QString::fromStdString(name);
    return QString::fromStdString(device.manufacturerRM.value_or(""));
}

QString DeviceRow::title() const { return title_->text(); }

// The tick flips first, so the callback and the next paint both see the new value. update only
// queues that paint, while the callback runs at once.
void DeviceRow::toggle() {
    ticked_ = !ticked_;
    update();
    if (toggled_) toggled_(ticked_);
}

// A press that is dragged off the row and released outside it changes nothing.
void DeviceRow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) toggle();
}

void DeviceRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor background;
    if (ticked_) {
        // The tint is 30% opaque, so white is laid under it first; otherwise it would mix with
        // whatever lies behind the row. Over white, the red (220, 51, 60) comes out near (245,
        // 194, 197).
        background = QColor::fromRgba(kTickColor);
        background.setAlphaF(0.3f);
        painter.fillRect(rect(), Qt::white);
    } else {
        // Unticked rows alternate by index: 0 is grey, 1 white, 2 grey again.
        background = index_ % 2 == 1 ? QColor(Qt::white) : AppTheme::current().appExtension.paleGrey;
    }
    painter.fillRect(rect(), background);
    painter.setPen(QPen(AppTheme::current().appExtension.divider, 1));
    painter.drawLine(0, height() - 1, width(), height() - 1);

    // Centred in height: (56 - 22) / 2 = 17, so the box runs from 17 to 39. Its left edge at 16
    // has to match the title's margin set in the constructor.
    const QRectF box(16, (height() - kBox) / 2.0, kBox, kBox);
    painter.setPen(QPen(ticked_ ? QColor::fromRgba(kTickColor) : QColor(0x55, 0x55, 0x55), 2));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(box, 2, 2);
    if (ticked_) {
        QPen tick(QColor::fromRgba(kTickColor), 3);
        tick.setCapStyle(Qt::RoundCap);
        tick.setJoinStyle(Qt::RoundJoin);
        painter.setPen(tick);
        // The points are offsets within the 22 pixel box. With its corner at (16, 17), the tick
        // runs from (20.5, 28) down to (25, 33) and up to (33.5, 23).
        const QPointF points[] = {box.topLeft() + QPointF(4.5, 11), box.topLeft() + QPointF(9, 16),
                                  box.topLeft() + QPointF(17.5, 6)};
        painter.drawPolyline(points, 3);
    }
}

ListDevices::ListDevices(std::shared_ptr<PeripheralService> peripherals, BackgroundCalls deviceCalls, Reports reports,
                         QWidget* parent)
    : QWidget(parent),
      cubit_(std::make_unique<DeviceListCubit>(std::move(peripherals), std::move(deviceCalls),
                                               [this](std::chrono::milliseconds wait, std::function<void()> then) {
                                                   // The wait is tied to this widget, so a step still
                                                   // pending when the widget is destroyed is dropped.
                                                   QTimer::singleShot(wait, this, std::move(then));
                                               })),
      reports_(std::move(reports)) {}

// Stops reports first, so that none reaches render while the widgets are going.
ListDevices::~ListDevices() { listening_.cancel(); }

TextStyle ListDevices::titleStyle() const { return TextStyles::textStyles(AppTheme::current()).bodyMedium; }

// Called once, from the derived constructor: in the base constructor the virtual titleStyle would
// still resolve to the base version, and rows listed then would have the wrong look.
void ListDevices::bodyWidget() {
    const TextStyles styles = TextStyles::textStyles(AppTheme::current());
    auto* label = new StyledLabel(QString::fromStdString(S::current().config_store_info_subtitle_peripheral()),
                                  FontWeights::bold(styles.titleLarge.withSize(26)));
    label->setMinimumWidth(kSetupLabelWidth);

    auto* detecting = new QWidget;
    auto* detectingLayout = new QVBoxLayout(detecting);
    auto* spinner = new ProgressSpinner(nullptr, 4, 50);
    detectingLayout->addWidget(spinner, 0, Qt::AlignCenter);

    rowsHost_ = new QWidget;
    rowsLayout_ = new QVBoxLayout(rowsHost_);
    rowsLayout_->setContentsMargins(0, 0, 0, 0);
    rowsLayout_->setSpacing(0);
    // The trailing stretch holds the rows at the top; showRows inserts them before it.
    rowsLayout_->addStretch();

    // The pages are added in the order of Display (detecting 0, failed 1, list 2), because
    // showDisplay uses the enum's value as the page index. The empty error widget holds place 1
    // until a failure replaces it.
    area_ = new QStackedWidget;
    area_->addWidget(detecting);
    area_->addWidget(new AppErrorWidget(QString()));
    area_->addWidget(scrollingContent(rowsHost_));

    auto* heading = new QHBoxLayout;
    heading->setSpacing(8);
    heading->addWidget(label);
    heading->addWidget(new RequireWidget, 0, Qt::AlignVCenter);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(heading);
    layout->setAlignment(heading, Qt::AlignTop);
    layout->addSpacing(100);
    layout->addWidget(area_, 1);
    // Listening starts once the pages exist, since render uses them, and before rescan, so that
    // the first report is not missed.
    listening_ = cubit_->listen([this](const DeviceListState& state) { render(state); });
    rescan();
}

// Gives nothing while the spinner or a failure is up, even if rows still exist.
QList<DeviceRow*> ListDevices::rows() const {
    if (display_ != Display::list) return {};
    return rowsHost_->findChildren<DeviceRow*>(QString(), Qt::FindDirectChildrenOnly);
}

void ListDevices::rescan() { cubit_->detect(); }

void ListDevices::render(const DeviceListState& state) {
    if (state.detection != shownDetection_) {
        // A new detection: the rows and ticks of the last one go.
        shownDetection_ = state.detection;
        for (auto* row : rowsHost_->findChildren<DeviceRow*>(QString(), Qt::FindDirectChildrenOnly)) {
            // Deleted at once and not later, so that no search for child rows finds an old one.
            // The owner's callbacks are not called for ticks dropped here.
            rowsLayout_->removeWidget(row);
            delete row;
        }
    }
    switch (state.phase) {
        case DeviceListState::Phase::detecting:
            showDisplay(Display::detecting);
            break;
        case DeviceListState::Phase::failed:
            showFailure(state.failure);
            break;
        case DeviceListState::Phase::listed:
            // A repeated report of the same detection finds the list on show and leaves its ticks
            // alone. This relies on a new detection reporting another phase before `listed`, which
            // takes the display off the list.
            if (display_ != Display::list) showRows(state.devices);
            break;
    }
}

void ListDevices::showRows(const std::vector<PeripheralDto>& devices) {
    int index = 0;
    for (const auto& device : devices) {
        // Reported after the row has redrawn with its new tick.
        auto report = [this, device](bool ticked) {
            // The row's callback keeps its own copy of the device, so it does not depend on the
            // state's list. A callback that was not given is skipped.
            const auto& call = ticked ? reports_.selectDevice : reports_.unSelectDevice;
            if (call) call(device);
        };
        auto* row = new DeviceRow(device, index, titleStyle(), std::move(report), rowsHost_);
        // Each row goes in at its own index: three devices take 0, 1 and 2, and the stretch ends
        // up at 3.
        rowsLayout_->insertWidget(index++, row);
    }
    showDisplay(Display::list);
}

void ListDevices::showFailure(const std::string& message) {
    failure_ = QString::fromStdString(message);
    auto* shown = new AppErrorWidget(failure_);
    const int at = static_cast<int>(Display::failed);
    // The old page is fetched before the insert, which moves it from 1 to 2 and the list to 3.
    // Removing it brings the list back to 2, so the indexes match Display again.
    QWidget* before = area_->widget(at);
    area_->insertWidget(at, shown);
    area_->removeWidget(before);
    before->deleteLater();
    showDisplay(Display::failed);
}

// failure_ keeps its text after a later detection succeeds, so the display decides whether it
// counts.
QString ListDevices::failureText() const { return display_ == Display::failed ? failure_ : QString(); }

// The one place that changes display_, which keeps it in step with the visible page.
void ListDevices::showDisplay(Display display) {
    display_ = display;
    area_->setCurrentIndex(static_cast<int>(display));
}

SetupListDevices::SetupListDevices(std::shared_ptr<PeripheralService> peripherals, BackgroundCalls deviceCalls,
                                   Reports reports, QWidget* parent)
    : ListDevices(std::move(peripherals), std::move(deviceCalls), std::move(reports), parent) {
    bodyWidget();
}

TextStyle SetupListDevices::titleStyle() const {
    return TextStyles::textStyles(AppTheme::current()).bodyMedium.withSize(22).withColor(Qt::black);
}

}  // namespace pos
