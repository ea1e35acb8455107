#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "application/auth/auth_cubit.h"
#include "platform/subscription.h"

namespace pos {

// Shows the notices the login holder posts in its state for what no form
// displays (a logout that waits for a write of unknown outcome) as a
// notification over the window of `host`; the ones posted before it was made
// stay unshown.
class AuthFailureNotice : public QObject {
    Q_OBJECT
public:
    AuthFailureNotice(AuthCubit& auth, QWidget* host);

private:
    QPointer<QWidget> host_;
    int noticesSeen_ = 0;
    Subscription subscription_;
};

}  // namespace pos
