/*
 * Keeps one child widget in step with the navigation state. The constructor builds the first
 * content directly and then subscribes; later emissions only queue one apply, which reads the
 * state afresh, builds the new content and retires the old. Navigators in the old content are
 * discarded before it is hidden, so late results cannot move its pages.
 */
#include "presentation/navigator/navigation_switch.h"

#include <QMetaObject>
#include <QVBoxLayout>

#include "design_system_widgets/input_guard.h"
#include "platform/debug_log.h"
#include "presentation/navigator/auth_navigator.h"
#include "presentation/navigator/main_navigator.h"
#include "presentation/navigator/navigator.h"
#include "presentation/navigator/opening_store_navigator.h"

namespace pos {

NavigationSwitch::NavigationSwitch(std::shared_ptr<AuthNavigationCubit> navigation,
                                   std::shared_ptr<const ShellScreens> screens, QWidget* parent)
    : QWidget(parent),
      navigation_(std::move(navigation)),
      screens_(std::move(screens)),
      shown_(navigation_->state().shown) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    debugLog()->debug("AuthNavigationCubit: {}", describe(shown_));
    content_ = build(shown_);
    layout->addWidget(content_);
    subscription_ = navigation_->listen([this](const AuthNavigation&) { scheduleApply(); });
}

void NavigationSwitch::scheduleApply() {
    // While one apply is queued, further emissions add nothing, since it reads the newest state
    // when it runs.
    if (applyScheduled_) return;
    applyScheduled_ = true;
    // With this widget as context, the queued call is dropped if the widget is destroyed first.
    QMetaObject::invokeMethod(
        this, [this] { apply(); }, Qt::QueuedConnection);
}

void NavigationSwitch::apply() {
    // Cleared before building, so a change emitted while the new content is made queues another
    // apply.
    applyScheduled_ = false;
    const AuthNavigationState state = navigation_->state().shown;
    // A change that went away and came back, such as opening, authorized, opening, keeps the
    // current page and what was entered in it.
    if (state == shown_) return;
    debugLog()->debug("AuthNavigationCubit: {}", describe(state));
    QWidget* old = content_;
    shown_ = state;
    content_ = build(state);
    layout()->addWidget(content_);
    content_->show();
    InputGuard::shown(content_);
    if (old) {
        // Its pages may still have work coming back: none of it navigates any more.
        if (auto* navigator = qobject_cast<Navigator*>(old)) navigator->discard();
        // A section widget is not itself a Navigator but holds one, and findChildren leaves out
        // the widget it is called on; hence both checks.
        for (auto* navigator : old->findChildren<Navigator*>()) navigator->discard();
        layout()->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
}

QWidget* NavigationSwitch::build(AuthNavigationState state) {
    // A navigator is made in its place: under the application's style sheet,
    // a tree of polished widgets given a new parent is polished again whole.
    switch (state) {
        case AuthNavigationState::loadConfig:
            return screens_->splash();
        case AuthNavigationState::setupMode:
            return screens_->configStoreInfo();
        case AuthNavigationState::unAuthorized:
            return new AuthNavigator(screens_, this);
        case AuthNavigationState::opening:
            return new OpeningStoreNavigator(screens_, this);
        case AuthNavigationState::authorized:
            return new MainNavigator(screens_, this);
    }
    // Reached only by a value outside the enumerators; the caller still gets a widget to lay out.
    return new QWidget(this);
}

}  // namespace pos
