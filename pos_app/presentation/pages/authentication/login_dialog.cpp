/*
 * Hosts the login body in a modal panel and turns the outcome into a result. The dialog listens to
 * its own login holder and finishes with 1 on a state that has next set and no failure; the return
 * button finishes with none, which open() reports as false.
 */
#include "presentation/pages/authentication/login_dialog.h"

#include <algorithm>

#include <QVBoxLayout>

#include "platform/debug_log.h"

namespace pos {
namespace {

// The room a dialog leaves around it inside the window.
constexpr int kInsetX = 40;
constexpr int kInsetY = 24;

}  // namespace

LoginDialog::LoginDialog(QWidget* context, const SessionScope& scope, LoginPurpose purpose)
    : ModalDialog(context), purpose_(purpose), auth_(scope.newAuthCubit(this)) {
    debugLog()->debug("login dialog for the {}", describe(purpose_));
    body_ = new LoginBarcode(*auth_, purpose_, [this] { finish(std::nullopt); });
    panelLayout()->addWidget(body_);
    panel()->setCornerRadius(0);
    const QSize host = hostSize();
    // In a 1000 x 800 host the panel becomes 920 x 752: the insets count on both sides.
    panel()->setFixedSize(std::min(contentWidth, host.width() - 2 * kInsetX),
                          std::min(contentHeight, host.height() - 2 * kInsetY));
    subscription_ = auth_->listen([this](const AuthState& state) {
        if (!state.flags().isFailure && state.flags().next) finish(1);
    });
}

LoginDialog::~LoginDialog() {
    // The body listens to the login holder: it goes first.
    subscription_.cancel();
    // Left to QWidget's destructor, the body would outlive auth_, which is destroyed before the
    // base class.
    delete body_;
}

LoginDialog* LoginDialog::open(QWidget* context, const SessionScope& scope, LoginPurpose purpose,
                               std::function<void(bool)> done) {
    auto* dialog = new LoginDialog(context, scope, purpose);
    debugLog()->info("login dialog: open for the {}", describe(purpose));
    dialog->openWith([done = std::move(done)](ModalDialog::Result result) {
        if (done) done(result == 1);
    });
    return dialog;
}

}  // namespace pos
