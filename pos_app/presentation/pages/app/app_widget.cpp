/*
 * Takes the window from start-up to its working content. The constructor shows a splash page,
 * whose request for the session builds the feature scopes and whose `started` callback swaps it
 * for the navigation switch. Connection changes are followed from the moment the scopes exist and
 * appear as a label over the bottom edge, outside the layout.
 */
#include "presentation/pages/app/app_widget.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include "generated/s.h"
#include "presentation/navigator/auth_failure_notice.h"
#include "presentation/navigator/navigation_switch.h"
#include "presentation/pages/splash/splash_page.h"
#include "utils/notification/overlay_support.h"
#include "utils/theme/app_colors.h"
#include "utils/theme/app_theme.h"
#include "utils/theme/theme_colors.h"

namespace pos {
namespace {

// How long a connection notice stays: the toolkit's default for a snack bar.
constexpr int kNoticeMs = 4000;
constexpr int kNoticeHeight = 48;

}  // namespace

AppWidget::AppWidget(Params params, QWidget* parent) : QWidget(parent), params_(std::move(params)) {
    setAutoFillBackground(true);
    auto* inner = new QWidget;
    content_ = new QVBoxLayout(inner);
    content_->setContentsMargins(0, 0, 0, 0);
    content_->setSpacing(0);
    overlays_ = new OverlaySupportWrapper(inner);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(overlays_);

    SplashPage::Params splash;
    splash.startup = params_.startup;
    // Passed as a function because the scopes cannot be built until start-up has run; the first
    // call builds them.
    splash.scope = [this]() -> const SessionScope& { return ensureScope().session; };
    splash.startupFailed = params_.startupFailed;
    splash.started = [this] { showNavigation(); };
    splash_ = new SplashPage(std::move(splash));
    content_->addWidget(splash_);
}

// The listener captures `this`, and the connection holder can outlive the widget, so listening
// ends first.
AppWidget::~AppWidget() { connection_.cancel(); }

const FeatureScopes& AppWidget::ensureScope() {
    // The scopes are built once, so references handed out earlier stay valid as long as this
    // widget.
    if (scope_) return *scope_;
    scope_ = params_.makeScope();
    const SessionScope& session = scope_->session;
    if (session.connection) {
        connection_ = session.connection->listen([this](const ConnectionState& state) { connectionChanged(state); });
        // Sets the baseline without a notice: after starting online, another online state is
        // ignored and the first offline one is announced.
        online_ = session.connection->state().isOnline();
    }
    return *scope_;
}

void AppWidget::showNavigation() {
    if (switch_) return;
    const FeatureScopes& scopes = ensureScope();
    auto screens = params_.makeScreens ? params_.makeScreens(scopes) : ShellScreens::placeholders();
    // Should the window ever load its configuration again, the splash page runs only the login's step.
    QPointer<AppWidget> self(this);
    screens.splash = [self] {
        SplashPage::Params again;
        again.scope = [self]() -> const SessionScope& { return self->scope_->session; };
        return new SplashPage(std::move(again));
    };
    // The set is const from here on, so changes to its factories must come before this line.
    screens_ = std::make_shared<const ShellScreens>(std::move(screens));
    // Made in its place, so its pages are not polished a second time.
    switch_ = new NavigationSwitch(scopes.session.navigation, screens_, content_->parentWidget());
    content_->addWidget(switch_);
    if (scopes.session.auth) new AuthFailureNotice(*scopes.session.auth, this);
    if (splash_) {
        content_->removeWidget(splash_);
        splash_->hide();
        // This can run inside the splash page's own `started` callback, so the page must survive
        // until control is back in the event loop.
        splash_->deleteLater();
    }
    Q_EMIT started();
}

void AppWidget::connectionChanged(const ConnectionState& state) {
    // Only a change of variant is announced.
    if (online_ == state.isOnline()) return;
    online_ = state.isOnline();
    const S& s = S::current();
    if (state.isOnline()) {
        showNotice(QString::fromStdString(s.online()), AppColors::amber);
    } else {
        showNotice(QString::fromStdString(s.offline()), AppColors::red);
    }
}

void AppWidget::showNotice(const QString& text, QRgb color) {
    if (notice_) notice_->deleteLater();
    auto* notice = new QLabel(text, this);
    notice->setObjectName(QStringLiteral("connectionNotice"));
    notice->setContentsMargins(24, 0, 24, 0);
    notice->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    notice->setFont(TextStyles::textStyles(AppTheme::current()).titleMedium.font());
    notice->setAutoFillBackground(true);
    QPalette palette = notice->palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(color));
    palette.setColor(QPalette::WindowText, Qt::white);
    notice->setPalette(palette);
    // placeNotice works on `notice_`, so the new label is stored before it is called.
    notice_ = notice;
    placeNotice();
    notice->show();
    notice->raise();
    // With the label as context, its timer ends with it. A notice replaced after 1000 ms cannot
    // cut short the next one, which stays until 5000 ms.
    QTimer::singleShot(kNoticeMs, notice, [notice] { notice->deleteLater(); });
}

void AppWidget::placeNotice() {
    // In a window 768 high, the label starts at 720 and fills the last 48 pixels.
    if (notice_) notice_->setGeometry(0, height() - kNoticeHeight, width(), kNoticeHeight);
}

void AppWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeNotice();
}

}  // namespace pos
