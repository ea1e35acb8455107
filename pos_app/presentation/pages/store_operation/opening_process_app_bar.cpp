/*
 * Draws the bar that shows the store, the time and, if asked for, the user's name. The outer
 * widget owns the cubit, and the content inside it listens to that cubit and writes its states
 * into labels. Given a home cubit, the outer widget replaces the content whenever the home state
 * changes, but keeps its own cubit, so what was loaded carries over. The content must therefore be
 * gone before the cubit is. A one-second timer moves the clock on while the content is visible.
 */
#include "presentation/pages/store_operation/opening_process_app_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "application/home/home_cubit.h"
#include "design_system_widgets/app_bar/app_bar_content.h"
#include "design_system_widgets/app_bar/default_trailing.h"
#include "design_system_widgets/styled_label.h"
#include "platform/debug_log.h"
#include "utils/qt_background_calls.h"
#include "utils/theme/app_theme.h"
#include "utils/theme/theme_colors.h"

namespace pos {

OpeningProcessAppContent::OpeningProcessAppContent(AppBarOpeningProcessCubit& cubit, bool isShowUserName,
                                                   std::shared_ptr<const Clock> clock, QWidget* parent)
    : QWidget(parent), clock_(std::move(clock)) {
    const TextStyle base = TextStyles::textStyles(AppTheme::current()).bodyMedium.withColor(Qt::white);
    store_ = new StyledLabel(QString(), base.withSize(15), Qt::white);
    clockLabel_ = new StyledLabel(QString(), base.withSize(15), Qt::white);
    clockLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    right->addStretch();
    right->addWidget(clockLabel_, 0, Qt::AlignRight);
    // Without a user name the label is not made at all, which is why render tests the pointer.
    if (isShowUserName) {
        userName_ = new StyledLabel(QString(), base.withSize(16).withWeight(400), Qt::white);
        userName_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        right->addWidget(userName_, 0, Qt::AlignRight);
    }
    right->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(70, 4, 70, 4);
    layout->addWidget(store_, 0, Qt::AlignVCenter);
    layout->addStretch(1);
    layout->addLayout(right);

    ticker_.setInterval(1000);
    connect(&ticker_, &QTimer::timeout, this, &OpeningProcessAppContent::tick);
    // Gives the clock its text at once; the timer itself waits for showEvent.
    tick();
    subscription_ = cubit.listen([this](const AppBarOpeningProcessState& state) { render(state); });
    // Content built later on meets a cubit that may have its data already, so the labels are
    // filled from the current state without waiting for another.
    render(cubit.state());
}

QString OpeningProcessAppContent::storeText() const { return store_->text(); }
QString OpeningProcessAppContent::clockText() const { return clockLabel_->text(); }

void OpeningProcessAppContent::render(const AppBarOpeningProcessState& state) {
    // Code and name are joined by two spaces: "001" and "Main" read "001  Main". With an empty
    // name the spaces still follow the code.
    store_->setText(QString::fromStdString(state.storeCode) + QStringLiteral("  ") +
                    QString::fromStdString(state.storeName));
    if (userName_) userName_->setText(QString::fromStdString(state.nameUser));
}

void OpeningProcessAppContent::tick() {
    // Set only when the minute moves on, so the text is not redrawn every second.
    const QString text = DefaultTrailing::clockText(clock_->now());
    if (text != clockLabel_->text()) clockLabel_->setText(text);
}

void OpeningProcessAppContent::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), AppTheme::current().colorScheme.primary);
}

void OpeningProcessAppContent::showEvent(QShowEvent* event) {
    // The timer first fires a second after its start, and the text may be old after a time hidden,
    // so the clock is set right away.
    tick();
    ticker_.start();
    QWidget::showEvent(event);
}

void OpeningProcessAppContent::hideEvent(QHideEvent* event) {
    // A hidden bar needs no clock, so it does not wake the program every second.
    ticker_.stop();
    QWidget::hideEvent(event);
}

OpeningProcessAppBar::OpeningProcessAppBar(const AppBarOpeningProcessCubit::Services& services,
                                           std::shared_ptr<StoreWorker> worker, std::shared_ptr<const Clock> clock,
                                           HomeCubit* home, bool isShowUserName, QWidget* parent)
    : QWidget(parent),
      cubit_(std::make_unique<AppBarOpeningProcessCubit>(services, qtCallsOn(std::move(worker), this))),
      clock_(std::move(clock)),
      isShowUserName_(isShowUserName) {
    setFixedHeight(barHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Holds the content in both layouts, so buildContent can swap it without knowing whether the
    // home app bar is around it.
    frame_ = new QWidget;
    auto* frameLayout = new QVBoxLayout(frame_);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (home) {
        layout->addWidget(new TovixAppBar(frame_));
        homeSubscription_ = home->listen([this](const HomeState&) {
            debugLog()->debug("app bar: the home state changed; its content is built again");
            buildContent();
        });
    } else {
        layout->addWidget(frame_);
    }
    buildContent();
}

OpeningProcessAppBar::~OpeningProcessAppBar() {
    // The content listens to the holder: it goes first.
    delete content_.data();
}

void OpeningProcessAppBar::buildContent() {
    auto* layout = frame_->layout();
    if (content_) {
        layout->removeWidget(content_);
        // Hidden straight away, because the deletion waits for the event loop and the old content
        // would otherwise be seen beside the new.
        content_->hide();
        content_->deleteLater();
    }
    content_ = new OpeningProcessAppContent(*cubit_, isShowUserName_, clock_);
    // The layout makes the frame the content's parent, which it was built without.
    layout->addWidget(content_);
}

}  // namespace pos
