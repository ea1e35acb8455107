/*
 * Paints the logo while the register is brought to its first navigation state. The start-up
 * sequence runs first, then the login's start, then the choice of the state; the last two report
 * through listeners. Each holder's serial is noted before its step, so an older result is not
 * taken for the new one. The waiting callback is cleared when the attempt ends, and a retry from
 * the error dialog begins a new attempt at the login's start.
 */
#include "presentation/pages/splash/splash_page.h"

#include <utility>

#include <QPainter>
#include <QTimer>

#include "design_system_widgets/app_assets.h"
#include "design_system_widgets/dialogs/error_dialog.h"
#include "platform/debug_log.h"

namespace pos {

SplashPage::SplashPage(Params params, QWidget* parent) : QWidget(parent), params_(std::move(params)) {
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
}

void SplashPage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPixmap logo = AppAssets::pixmap(AppAssets::imgLogo);
    const QRect place(QPoint(0, 0), QSize(logoWidth, logoHeight));
    // Moves the logo by the distance between the two centres: on a 1024 x 768 page, (511, 383)
    // less (206, 74) puts its corner at (305, 309).
    painter.drawPixmap(place.translated(rect().center() - place.center()), logo);
}

void SplashPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Once the page is on screen, after the current frame.
    if (started_) return;
    started_ = true;
    QTimer::singleShot(0, this, &SplashPage::start);
}

void SplashPage::start() {
    // Success needs nothing here, since heard reports it through started; a failure opens the
    // dialog.
    const auto afterStartup = [this] {
        initialize([this](std::optional<QString> failure) {
            if (failure) showFailure(*failure);
        });
    };
    if (!params_.startup) {
        afterStartup();
        return;
    }
    QPointer<SplashPage> self(this);
    params_.startup->run([self, afterStartup](std::optional<std::string> failure) {
        // The page may be gone by now, and afterStartup holds a bare this, so the check must come
        // before it is called.
        if (!self) return;
        if (failure) {
            debugLog()->error("start-up failed: {}", *failure);
            if (self->params_.startupFailed) self->params_.startupFailed(*failure);
            return;
        }
        afterStartup();
    });
}

void SplashPage::initialize(const StepDone& done) {
    const SessionScope& scope = params_.scope();
    stepDone_ = done;
    resolving_ = false;
    // If the serial is 2 now, a state still carrying 2 is passed over and 3 ends the step.
    startsBefore_ = scope.auth->state().outcomes().start.serial;
    authListener_ = scope.auth->listen([this](const AuthState& state) { heardAuth(state); });
    navigationListener_ = scope.navigation->listen([this](const AuthNavigation& state) { heard(state); });
    // Comes last, so the callback, the serial and both listeners are in place however soon the
    // result is published.
    scope.auth->initializeApp();
}

void SplashPage::heardAuth(const AuthState& state) {
    // Only the end of the start this page asked for, and only once.
    if (!stepDone_ || resolving_ || state.outcomes().start.serial <= startsBefore_) return;
    if (state.outcomes().start.failed()) {
        failed(std::exchange(stepDone_, nullptr), state.outcomes().start.failure);
        return;
    }
    const std::shared_ptr<AuthNavigationCubit>& navigation = params_.scope().navigation;
    // Set before the resolver is asked, because heard ignores every state until then.
    resolving_ = true;
    startsEndedBefore_ = navigation->state().start.serial;
    navigation->resolveStartState();
}

void SplashPage::heard(const AuthNavigation& state) {
    // Only the choice this page waits for ends its step, and only once.
    if (!stepDone_ || !resolving_ || state.start.serial <= startsEndedBefore_) return;
    // Emptied before the callback runs: a retry begun from it would store a new callback, which
    // clearing afterwards would wipe out.
    const StepDone done = std::exchange(stepDone_, nullptr);
    if (state.start.failed()) {
        failed(done, state.start.failure);
        return;
    }
    done(std::nullopt);
    if (params_.started) params_.started();
}

void SplashPage::failed(const StepDone& done, const std::string& message) { done(QString::fromStdString(message)); }

void SplashPage::showFailure(const QString& text) {
    QPointer<SplashPage> self(this);
    auto* dialog = new ErrorDialog(this, text, [self](const ErrorDialog::RetryDone& retryDone) {
        if (!self) return;
        // The retry's result goes to the dialog already open, so a repeated failure does not stack
        // a second one.
        self->initialize([retryDone](std::optional<QString> failure) { retryDone(std::move(failure)); });
    });
    dialog->setBarrierDismissible(false);
    errorDialog_ = dialog;
    dialog->openWith();
}

}  // namespace pos
