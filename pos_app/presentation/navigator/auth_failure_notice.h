#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "application/auth/auth_cubit.h"
#include "platform/subscription.h"

namespace pos {

// Shows what the login holder announces and no form displays (a logout that
// could not reach the database) as a notification over the window of `host`.
class AuthFailureNotice : public QObject {
    Q_OBJECT
public:
    AuthFailureNotice(AuthCubit& auth, QWidget* host);

private:
    QPointer<QWidget> host_;
    Subscription subscription_;
};

}  // namespace pos
