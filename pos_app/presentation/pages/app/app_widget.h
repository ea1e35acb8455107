#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QLabel>
#include <QPointer>
#include <QWidget>

#include "platform/subscription.h"
#include "presentation/navigator/shell_screens.h"
#include "presentation/pages/app/app_startup.h"
#include "presentation/pages/app/feature_scopes.h"
#include "presentation/pages/splash/splash_page.h"

class QVBoxLayout;

namespace pos {

class NavigationSwitch;
class OverlaySupportWrapper;

// The root of the window. It shows the splash page while the register starts,
// then the content of the navigation state (the setup, or a section
// navigator), with the overlay notifications above the sections and the
// connection notices at the bottom.
class AppWidget : public QWidget {
    Q_OBJECT
public:
    struct Params {
        std::shared_ptr<AppStartup> startup;
        // Every feature's scope, built once start-up has run.
        std::function<FeatureScopes()> makeScope;
        // The screens the window shows, given the scopes.
        std::function<ShellScreens(const FeatureScopes&)> makeScreens;
        // What ended start-up; the program reports it and ends.
        std::function<void(const std::string&)> startupFailed;
    };

    explicit AppWidget(Params params, QWidget* parent = nullptr);
    ~AppWidget() override;

    // The scopes; none before start-up has run.
    const std::optional<FeatureScopes>& scope() const { return scope_; }
    // The splash page while it is shown; null afterwards.
    SplashPage* splash() const { return splash_; }
    // The switch by navigation state, once the splash page is done; null before.
    NavigationSwitch* navigationSwitch() const { return switch_; }
    // The connection notice on screen; null when none.
    QLabel* connectionNotice() const { return notice_; }

signals:
    // The first real content of the window is in place.
    void started();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    const FeatureScopes& ensureScope();
    void showNavigation();
    void connectionChanged(const ConnectionState& state);
    void showNotice(const QString& text, QRgb color);
    void placeNotice();

    Params params_;
    std::optional<FeatureScopes> scope_;
    std::shared_ptr<const ShellScreens> screens_;
    QVBoxLayout* content_;
    OverlaySupportWrapper* overlays_;
    QPointer<SplashPage> splash_;
    NavigationSwitch* switch_ = nullptr;
    QPointer<QLabel> notice_;
    std::optional<bool> online_;
    Subscription connection_;
};

}  // namespace pos
