#include "presentation/navigator/auth_failure_notice.h"

#include "design_system_widgets/dialogs/base_dialog.h"

namespace pos {
namespace {

constexpr qreal kHorizontalPadding = 100;

}  // namespace

AuthFailureNotice::AuthFailureNotice(AuthCubit& auth, QWidget* host)
    : QObject(host), host_(host), noticesSeen_(auth.state().outcomes().noticesPosted) {
    subscription_ = auth.listen([this](const AuthState& state) {
        // Each notice once: only a count not seen yet opens a dialog.
        const AuthOutcomes& outcomes = state.outcomes();
        if (outcomes.noticesPosted <= noticesSeen_) return;
        noticesSeen_ = outcomes.noticesPosted;
        if (!host_) return;
        auto* dialog = new BaseDialog(host_, QString::fromStdString(outcomes.notice), kHorizontalPadding);
        dialog->openWith();
    });
}

}  // namespace pos
