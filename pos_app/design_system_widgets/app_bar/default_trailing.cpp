/*
 * Shows the date and time above the store's name at the right of the app bar. The constructor
 * checks its sources, builds both labels and starts following the store name through a
 * StoreNameCubit whose calls run on the store worker. The clock line is written by refreshClock,
 * driven by a one-second ticker that runs only between a show and a hide event.
 */
#include "design_system_widgets/app_bar/default_trailing.h"

#include <chrono>
#include <stdexcept>

#include <QDateTime>
#include <QLocale>
#include <QVBoxLayout>

#include "design_system_widgets/styled_label.h"
#include "generated/message_registry.h"
#include "utils/qt_background_calls.h"
#include "utils/theme/app_theme.h"
#include "utils/theme/theme_colors.h"

namespace pos {
namespace {

// The language the texts are shown in (Japanese in the register).
QLocale displayLocale() { return QLocale(QString::fromStdString(MessageRegistry::instance().defaultLocale())); }

}  // namespace

DefaultTrailing::DefaultTrailing(const AppBarSources& sources, QWidget* parent)
    : QWidget(parent), clock_(sources.clock) {
    // Checked before any label or cubit is made, because the clock is dereferenced without a test
    // from here on.
    if (!clock_ || !sources.storeName.stores || !sources.worker) {
        throw std::invalid_argument("an app bar needs its clock, the store service and the store worker");
    }
    const TextStyle style =
        TextStyles::textStyles(AppTheme::current()).titleLarge.withColor(Qt::white).withSize(16).withWeight(400);
    auto* clockLabel = new StyledLabel(QString(), style, Qt::white, this);
    auto* storeLabel = new StyledLabel(QString(), style, Qt::white, this);
    clockLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    storeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    clockLabel_ = clockLabel;
    storeLabel_ = storeLabel;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(clockLabel_, 0, Qt::AlignRight);
    layout->addWidget(storeLabel_, 0, Qt::AlignRight);

    ticker_.setInterval(1000);
    connect(&ticker_, &QTimer::timeout, this, &DefaultTrailing::refreshClock);
    // Fills the clock line at once, so clockLine() has a text even before the bar is first shown.
    refreshClock();
    storeName_ = std::make_unique<StoreNameCubit>(sources.storeName, qtCallsOn(sources.worker, this));
    // The callback writes to storeLabel_, so the labels have to exist before listening begins.
    listening_ = storeName_->listen(
        [this](const StoreNameState& state) { storeLabel_->setText(QString::fromStdString(state.name)); });
}

QString DefaultTrailing::clockText(TimePoint time) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
    // Milliseconds since the epoch become local time, so the text follows the machine's time zone.
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(ms);
    // Both sides count Monday as 1 and Sunday as 7, so the day passes straight through: 3 gives 水
    // in Japanese.
    const QString weekday = displayLocale().dayName(local.date().dayOfWeek(), QLocale::ShortFormat);
    return local.toString(QStringLiteral("yyyy/MM/dd")) + QStringLiteral(" (") + weekday + QStringLiteral(") ") +
           local.toString(QStringLiteral("HH:mm"));
}

QString DefaultTrailing::clockLine() const { return clockLabel_->text(); }
QString DefaultTrailing::storeLine() const { return storeLabel_->text(); }

void DefaultTrailing::refreshClock() { clockLabel_->setText(clockText(clock_->now())); }

// The text may be stale after a time hidden, and the first tick is a second away, so the clock is
// read before the ticker starts.
void DefaultTrailing::showEvent(QShowEvent* event) {
    refreshClock();
    ticker_.start();
    QWidget::showEvent(event);
}

// A hidden bar causes no wake-ups; the old text stays until the next show.
void DefaultTrailing::hideEvent(QHideEvent* event) {
    ticker_.stop();
    QWidget::hideEvent(event);
}

}  // namespace pos
