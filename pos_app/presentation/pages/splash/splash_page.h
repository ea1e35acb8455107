#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QPointer>
#include <QWidget>

#include "design_system_widgets/dialogs/error_dialog.h"
#include "presentation/pages/app/app_startup.h"
#include "presentation/pages/app/session_scope.h"

namespace pos {

// The logo while the register starts: it runs the start-up sequence (when it
// is given one), then the login's start-up step, then chooses the first real
// navigation state and emits it. A failure of the last two shows the error
// dialog, whose retry runs them again until they succeed; a failure of the
// start-up sequence itself is the program's to report.
class SplashPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int logoWidth = 414;
    static constexpr int logoHeight = 150;

    struct Params {
        std::shared_ptr<AppStartup> startup;                    // none: it has run already
        std::function<const SessionScope&()> scope;             // the holders, made once start-up has run
        std::function<void(const std::string&)> startupFailed;  // what ended the start-up sequence
        std::function<void()> started;                          // the first real state has been emitted
    };

    explicit SplashPage(Params params, QWidget* parent = nullptr);

    // The error dialog while one is open; null otherwise.
    ErrorDialog* errorDialog() const { return errorDialog_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    using StepDone = std::function<void(std::optional<QString> failure)>;

    void start();
    // The login's start-up step, then the resolver; `done` hears how it went.
    void initialize(const StepDone& done);
    // The login holder published: the end of the start this page asked for, if any.
    void heardAuth(const AuthState& state);
    // The navigation holder published: the end of the step that waits, if any.
    void heard(const AuthNavigation& state);
    void failed(const StepDone& done, const std::string& message);
    void showFailure(const QString& text);

    Params params_;
    bool started_ = false;
    QPointer<ErrorDialog> errorDialog_;
    // The step that waits for the login's start, then for the first real state to be chosen.
    StepDone stepDone_;
    bool resolving_ = false;     // the login's start ended; the choice is on its way
    uint64_t startsBefore_ = 0;  // the login holder's starts ended before this step
    uint64_t startsEndedBefore_ = 0;
    Subscription authListener_;
    Subscription navigationListener_;
};

}  // namespace pos
