#pragma once

#include <memory>

#include <QPointer>
#include <QWidget>

#include "application/auth/auth_navigation_cubit.h"
#include "platform/subscription.h"
#include "presentation/navigator/shell_screens.h"

namespace pos {

// Fills the window by the navigation state: the splash page, the register
// setup, or a new section navigator (before login, store opening, after
// login). A change is applied after the code that emitted it has returned,
// and only when the variant differs from what is shown; several changes in
// a row show the last. The content it replaces is discarded at once and
// deleted later, so no screen goes while its own code still runs.
class NavigationSwitch : public QWidget {
    Q_OBJECT
public:
    NavigationSwitch(std::shared_ptr<AuthNavigationCubit> navigation, std::shared_ptr<const ShellScreens> screens,
                     QWidget* parent = nullptr);

    QWidget* content() const { return content_; }
    AuthNavigationState shownState() const { return shown_; }

private:
    void scheduleApply();
    void apply();
    QWidget* build(AuthNavigationState state);

    std::shared_ptr<AuthNavigationCubit> navigation_;
    std::shared_ptr<const ShellScreens> screens_;
    Subscription subscription_;
    QPointer<QWidget> content_;
    AuthNavigationState shown_;
    bool applyScheduled_ = false;
};

}  // namespace pos
