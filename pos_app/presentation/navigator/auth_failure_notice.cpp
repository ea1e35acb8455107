#include "presentation/navigator/auth_failure_notice.h"

#include "design_system_widgets/dialogs/base_dialog.h"

namespace pos {
namespace {

constexpr qreal kHorizontalPadding = 100;

}  // namespace

AuthFailureNotice::AuthFailureNotice(AuthCubit& auth, QWidget* host) : QObject(host), host_(host) {
    subscription_ = auth.listenFailureNotices([this](const std::string& text) {
        if (!host_) return;
        auto* dialog = new BaseDialog(host_, QString::fromStdString(text), kHorizontalPadding);
        dialog->openWith();
    });
}

}  // namespace pos
