/*
 * Lays out an app bar above a stack of loading, error and empty bodies, with a scrim and a drawer
 * floating over both. render picks the body from HomeState, while openDrawer and closeDrawer show
 * and hide the two floating widgets together. No layout manages those two, so placeDrawer sets
 * their geometry at each opening and each resize.
 */
#include "presentation/pages/home/home_page.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "design_system_widgets/box_painting.h"
#include "design_system_widgets/dialogs/placeholders.h"
#include "design_system_widgets/styled_label.h"
#include "generated/s.h"
#include "utils/theme/app_theme.h"
#include "utils/theme/theme_colors.h"

namespace pos {
namespace {

constexpr int kAppBarHeight = 56;

// The three lines of the standard menu button.
class MenuIcon : public QToolButton {
public:
    MenuIcon() {
        setFixedSize(48, 48);
        setCursor(Qt::PointingHandCursor);
        setAutoRaise(true);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(AppTheme::current().appBarForeground, 2, Qt::SolidLine, Qt::RoundCap));
        for (const int y : {17, 24, 31}) painter.drawLine(QPointF(14, y), QPointF(34, y));
    }
};

// The dimmed layer under an open drawer; a tap on it closes the drawer.
class Scrim : public QWidget {
public:
    explicit Scrim(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The first byte is the alpha: 0x8A is 138 of 255, a black of about 54 percent.
        painter.fillRect(rect(), QColor::fromRgba(0x8A000000));
    }
};

}  // namespace

HomePage::HomePage(const SessionScope& scope, QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    const ThemeData& theme = AppTheme::current();

    auto* bar = new QWidget;
    bar->setAutoFillBackground(true);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, theme.appBarBackground);
    bar->setPalette(palette);
    bar->setFixedHeight(kAppBarHeight);
    auto* menu = new MenuIcon;
    menuButton_ = menu;
    connect(menu, &QToolButton::clicked, this, &HomePage::openDrawer);
    auto* title =
        new StyledLabel(QString::fromStdString(S::current().home_page()), theme.appBarTitle, theme.appBarForeground);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(4, 0, 16, 0);
    barLayout->setSpacing(16);
    barLayout->addWidget(menu);
    barLayout->addWidget(title);
    barLayout->addStretch();

    body_ = new QStackedWidget;
    // The order of these calls fixes the indices that render uses: 0 for loading, 1 for an error,
    // 2 for the rest.
    body_->addWidget(new AppLoadingWidget);
    body_->addWidget(new AppErrorWidget(QStringLiteral("error")));
    body_->addWidget(new QWidget);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(body_, 1);

    // Children of the page but not in its layout, so they can cover the bar and the body.
    scrim_ = new Scrim(this);
    scrim_->installEventFilter(this);
    scrim_->hide();
    drawer_ = new HomeDrawerWidget(scope, this);
    drawer_->hide();

    subscription_ = home_.listen([this](const HomeState& state) { render(state); });
    render(home_.state());
}

HomePage::~HomePage() { subscription_.cancel(); }

int HomePage::bodyIndex() const { return body_->currentIndex(); }

// Loading is tested first, so a state that is loading and also has an error shows the loading
// body.
void HomePage::render(const HomeState& state) { body_->setCurrentIndex(state.isLoading() ? 0 : state.error() ? 1 : 2); }

void HomePage::openDrawer() {
    placeDrawer();
    scrim_->show();
    // The drawer is raised after the scrim and so ends on top; the other way round the scrim would
    // cover it and take its taps.
    scrim_->raise();
    drawer_->show();
    drawer_->raise();
}

void HomePage::closeDrawer() {
    drawer_->hide();
    scrim_->hide();
}

// Also false while the page itself is hidden, since isVisible depends on the parents too.
bool HomePage::drawerOpen() const { return drawer_->isVisible(); }

void HomePage::placeDrawer() {
    scrim_->setGeometry(rect());
    drawer_->setGeometry(0, 0, HomeDrawerWidget::drawerWidth, height());
}

void HomePage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeDrawer();
}

bool HomePage::eventFilter(QObject* watched, QEvent* event) {
    // Reacts to the press, not the release, and returns true so that the scrim does not handle the
    // press as well. Other events go on to the base class.
    if (watched == scrim_ && event->type() == QEvent::MouseButtonPress) {
        closeDrawer();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace pos
